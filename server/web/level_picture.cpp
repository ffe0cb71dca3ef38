// The arena drawn by the game on an offscreen SDL surface with the software renderer: no window, no
// display, no GPU.
#include "level_picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <mutex>
#include <vector>

#include "engine/game.h"
#include "game/bouts.h"
#include "sdl/sdl_backends.h"
#include "state/globales.h"

namespace level_server {
namespace {

constexpr int screen_w = 1280, screen_h = 720;

int factor_of(PictureSize size) { return size == PictureSize::small ? 4 : 2; }

// SDL, SDL_ttf and SDL_image are started once for the process; opening a canvas's fonts counts
// SDL_ttf's users, which is not safe from two threads at once.
std::mutex& start_mutex() {
    static std::mutex m;
    return m;
}

sdl::SdlRuntime& runtime() {
    static sdl::SdlRuntime r;
    return r;
}

// SDL_image writes through an SDL_RWops: this one appends to a string.
Sint64 rw_size(SDL_RWops*) { return -1; }
Sint64 rw_seek(SDL_RWops*, Sint64, int) { return -1; }
size_t rw_read(SDL_RWops*, void*, size_t, size_t) { return 0; }
size_t rw_write(SDL_RWops* rw, const void* data, size_t size, size_t n) {
    static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * n);
    return n;
}
int rw_close(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

int picture_width(PictureSize size) { return screen_w / factor_of(size); }
int picture_height(PictureSize size) { return screen_h / factor_of(size); }

std::string png_of(const std::uint32_t* argb, int w, int h, int factor) {
    const int ow = w / factor, oh = h / factor;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, ow, oh, 24, SDL_PIXELFORMAT_RGB24);
    if (!s) return {};
    const int n = factor * factor;
    for (int y = 0; y < oh; ++y) {
        auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < ow; ++x) {
            int r = 0, g = 0, b = 0;
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    const std::uint32_t p = argb[static_cast<std::size_t>(y * factor + dy) * w + x * factor + dx];
                    r += (p >> 16) & 255;
                    g += (p >> 8) & 255;
                    b += p & 255;
                }
            row[3 * x] = static_cast<std::uint8_t>((r + n / 2) / n);
            row[3 * x + 1] = static_cast<std::uint8_t>((g + n / 2) / n);
            row[3 * x + 2] = static_cast<std::uint8_t>((b + n / 2) / n);
        }
    }
    std::string out;
    SDL_RWops* rw = SDL_AllocRW();
    if (rw) {
        rw->size = rw_size;
        rw->seek = rw_seek;
        rw->read = rw_read;
        rw->write = rw_write;
        rw->close = rw_close;
        rw->hidden.unknown.data1 = &out;
        if (IMG_SavePNG_RW(s, rw, 1) != 0) out.clear();
    }
    SDL_FreeSurface(s);
    return out;
}

struct LevelPainter::Impl {
    std::unique_ptr<sdl::SdlCanvas> canvas;
    std::string canvas_error;
    std::vector<std::uint32_t> frame;
};

LevelPainter::LevelPainter() : impl_(std::make_unique<Impl>()) {}

LevelPainter::~LevelPainter() {
    std::lock_guard g(start_mutex());
    impl_->canvas.reset();
}

std::optional<std::string> LevelPainter::draw(const std::string& level_text, int background, std::uint64_t seed,
                                              PictureSize size, std::string& error) {
    Impl& m = *impl_;
    if (!m.canvas) {
        std::lock_guard g(start_mutex());
        runtime();
        m.canvas = sdl::SdlCanvas::open_offscreen(m.canvas_error);
        if (!m.canvas) {
            error = "cannot make the canvas: " + m.canvas_error;
            return std::nullopt;
        }
    }
    // The bout as the level check plays it, with nobody moving: the fighters land at their markers
    // on the frame after entry and stand on their feet a few frames later, as the countdown begins.
    bouts::Setup setup;
    setup.level = level_text;
    setup.seed = seed;
    setup.steering = bouts::Steering::all_idle;
    bouts::Session bout(setup);
    if (!bout.started()) {
        error = "not a level the game plays";
        return std::nullopt;
    }
    engine::Game& game = bout.game();
    constexpr int shown_frame = 12;
    for (int f = 0; f < shown_frame; ++f) {
        game.frame();
        // The room starts again on the first frame and picks a background of its own; a shared
        // level is shown on the one its author chose, which the pieces take on their first timer.
        if (f == 0 && background >= 1 && background <= 5) globales(game).fondo = background;
        bout.record();
    }
    game.use_canvas(m.canvas.get());
    game.frame();
    game.use_canvas(nullptr);
    if (!m.canvas->read_frame(m.frame) || m.frame.size() != static_cast<std::size_t>(screen_w) * screen_h) {
        error = "cannot read the canvas back";
        return std::nullopt;
    }
    std::string png = png_of(m.frame.data(), screen_w, screen_h, factor_of(size));
    if (png.empty()) {
        error = std::string("cannot write the PNG: ") + IMG_GetError();
        return std::nullopt;
    }
    return png;
}

}  // namespace level_server
