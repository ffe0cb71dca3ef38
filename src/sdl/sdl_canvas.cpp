// The SDL canvas: the window or offscreen surface, the view transform, sprites, lines and rectangles.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "sdl/sdl_backends.h"
#include "sdl/sdl_canvas_impl.h"

namespace sdl {

namespace {
constexpr double warm_up_ms = 4;
}  // namespace

SdlCanvas::Impl::Impl(SDL_Window* w, SDL_Surface* s, SDL_Renderer* r)
    : window(w), surface(s), renderer(r), sprites(r), text(r) {
    SDL_RendererInfo info{};
    software = SDL_GetRendererInfo(r, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlCanvas::Impl::~Impl() {
    if (layer) SDL_DestroyTexture(layer);
    for (auto& [key, t] : turned) SDL_DestroyTexture(t.tex);
}

namespace {
SDL_BlendMode mode_of(uint8_t blend) { return blend ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }
}  // namespace

void SdlCanvas::Impl::set_color(engine::Color c, double alpha, uint8_t blend) {
    SDL_SetRenderDrawBlendMode(renderer, mode_of(blend));
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, alpha8(alpha));
}

void SdlCanvas::Impl::draw_quad(SDL_Texture* tex, double ax, double ay, double lx, double ly, double w, double h,
                                double xscale, double yscale, double angle) {
    // Mirroring flips the rectangle about the anchor; SDL then flips the pixels inside it and
    // turns the result about the anchor, which is what scaling by a negative factor would do.
    const double left = xscale >= 0 ? lx * xscale : (lx + w) * xscale;
    const double top = yscale >= 0 ? ly * yscale : (ly + h) * yscale;
    SDL_FRect dst{static_cast<float>(ax + left * zoom), static_cast<float>(ay + top * zoom),
                  static_cast<float>(w * std::abs(xscale) * zoom), static_cast<float>(h * std::abs(yscale) * zoom)};
    if (dst.w <= 0 || dst.h <= 0) return;
    int flip = SDL_FLIP_NONE;
    if (xscale < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (yscale < 0) flip |= SDL_FLIP_VERTICAL;
    if (angle == 0 && flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer, tex, nullptr, &dst);
        return;
    }
    SDL_FPoint centre{static_cast<float>(ax - dst.x), static_cast<float>(ay - dst.y)};
    // SDL's software renderer makes a turned copy of the picture for every turned call; smoothing that copy costs three
    // to four times as much as taking the nearest pixels, a fifth of a millisecond for a picture of 100 pixels.
    const bool sharp = software && angle != 0;
    SDL_ScaleMode mode = SDL_ScaleModeLinear;
    if (sharp) {
        SDL_GetTextureScaleMode(tex, &mode);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
    }
    // SDL turns clockwise on screen, the game counter-clockwise.
    SDL_RenderCopyExF(renderer, tex, nullptr, &dst, -angle, &centre, static_cast<SDL_RendererFlip>(flip));
    if (sharp) SDL_SetTextureScaleMode(tex, mode);
}

SdlCanvas::SdlCanvas(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlCanvas::~SdlCanvas() {
    if (!impl_) return;
    SDL_Renderer* r = impl_->renderer;
    SDL_Window* w = impl_->window;
    SDL_Surface* s = impl_->surface;
    impl_.reset();  // textures go before their renderer
    SDL_DestroyRenderer(r);
    if (w) SDL_DestroyWindow(w);
    if (s) SDL_FreeSurface(s);
}

std::unique_ptr<SdlCanvas> SdlCanvas::open_window(std::string& error) {
    SDL_Window* w = SDL_CreateWindow("Korbo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screen_w, screen_h,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
        SDL_DestroyWindow(w);
        return nullptr;
    }
    SDL_RenderSetLogicalSize(r, screen_w, screen_h);  // letterboxed at any window size
    // Rasterising every sprite takes about a second: frames are made when first drawn, the rest
    // on a thread, and their textures a few milliseconds after each shown frame, so start-up is
    // immediate and no frame waits for a background.
    auto impl = std::make_unique<Impl>(w, nullptr, r);
    impl->sprites.start_thread();
    return std::unique_ptr<SdlCanvas>(new SdlCanvas(std::move(impl)));
}

std::unique_ptr<SdlCanvas> SdlCanvas::open_offscreen(std::string& error) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, screen_w, screen_h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        error = std::string("cannot make the offscreen surface: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        error = std::string("cannot make the offscreen renderer: ") + SDL_GetError();
        SDL_FreeSurface(s);
        return nullptr;
    }
    // A screenshot draws one frame: only the frames it shows are rasterised, when first drawn.
    return std::unique_ptr<SdlCanvas>(new SdlCanvas(std::make_unique<Impl>(nullptr, s, r)));
}

void SdlCanvas::begin_frame() {
    impl_->blend = 0;
    // The clear waits for the frame to be put together: the still layer may cover it.
    impl_->pending.clear();
    impl_->composed = false;
    float scale_x = 1, scale_y = 1;
    if (impl_->window) SDL_RenderGetScale(impl_->renderer, &scale_x, &scale_y);
    impl_->edge_pad = scale_x == std::floor(scale_x) && scale_y == std::floor(scale_y) ? 0 : 1;
}

void SdlCanvas::end_frame() {
    impl_->flush();
    if (!impl_->window) {
        SDL_RenderFlush(impl_->renderer);
        return;
    }
    SDL_RenderPresent(impl_->renderer);
    // A 30 fps frame leaves time to spare; part of it makes sprite textures before they are needed.
    if (impl_->warming) impl_->warming = impl_->sprites.warm_up(warm_up_ms);
}

void SdlCanvas::set_view(double x, double y, double w, double /*h*/) {
    impl_->view_x = x;
    impl_->view_y = y;
    impl_->zoom = w > 0 ? screen_w / w : 1.0;
}

void SdlCanvas::sprite(int sprite, int frame, double x, double y, double xscale, double yscale, double angle,
                       engine::Color tint, double alpha) {
    const int f = impl_->sprites.wrap(sprite, frame);
    if (f < 0 || !(alpha > 0)) return;
    DrawCall c;
    c.op = DrawCall::Op::sprite;
    c.id = sprite;
    c.frame = f;
    c.color = tint;
    c.alpha = alpha;
    c.v = {x, y, xscale, yscale, angle};
    impl_->record(c);
}

void SdlCanvas::line(double x1, double y1, double x2, double y2, double width, engine::Color c, double alpha) {
    if (!(alpha > 0) || (x1 == x2 && y1 == y2)) return;
    DrawCall d;
    d.op = DrawCall::Op::line;
    d.color = c;
    d.alpha = alpha;
    d.v = {x1, y1, x2, y2, width};
    impl_->record(d);
}

void SdlCanvas::rectangle(double x1, double y1, double x2, double y2, engine::Color c, double alpha, bool outline) {
    if (!(alpha > 0)) return;
    DrawCall d;
    d.op = DrawCall::Op::rectangle;
    d.style = outline ? 1 : 0;
    d.color = c;
    d.alpha = alpha;
    d.v = {x1, y1, x2, y2, 0};
    impl_->record(d);
}

void SdlCanvas::disc(double x, double y, double r, engine::Color c, double alpha) {
    if (!(alpha > 0) || !(r > 0)) return;
    DrawCall d;
    d.op = DrawCall::Op::disc;
    d.color = c;
    d.alpha = alpha;
    d.v = {x, y, r, 0, 0};
    impl_->record(d);
}

void SdlCanvas::set_blend(engine::Blend b) { impl_->blend = b == engine::Blend::add ? 1 : 0; }

const SdlCanvas::Impl::Turned* SdlCanvas::Impl::turned_for(SDL_Texture* tex, const DrawCall& c) {
    constexpr int small = 64;
    const art::SpriteInfo& info = art::sprites()[static_cast<size_t>(c.id)];
    if (!software || c.v[4] == 0 || c.v[2] != c.v[3] || !(c.v[2] > 0) || info.width > small || info.height > small)
        return nullptr;
    if (!std::isfinite(c.v[4])) return nullptr;
    // to the nearest step: a small piece turned 3 degrees off shows no difference
    long degrees = (std::lround(c.v[4] / turn_step) * turn_step) % 360;
    if (degrees < 0) degrees += 360;
    if (degrees == 0) return nullptr;
    const uint64_t key = (static_cast<uint64_t>(c.id) << 32) | (static_cast<uint64_t>(c.frame) << 12) |
                         static_cast<uint64_t>(degrees);
    auto it = turned.find(key);
    if (it != turned.end()) return &it->second;
    if (turned.size() >= turned_capacity) {
        for (auto& [k, t] : turned) SDL_DestroyTexture(t.tex);
        turned.clear();
    }
    const double reach = std::hypot(std::max(info.origin_x, info.width - info.origin_x),
                                    std::max(info.origin_y, info.height - info.origin_y));
    Turned t;
    t.size = 2 * static_cast<int>(std::ceil(reach)) + 2;
    t.tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, t.size, t.size);
    if (!t.tex) return nullptr;
    SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
    // Drawn into the copy as it is, alpha and all, whatever is being drawn meanwhile.
    SDL_Texture* before = SDL_GetRenderTarget(renderer);
    SDL_Rect clip;
    const bool clipped = SDL_RenderIsClipEnabled(renderer);
    if (clipped) SDL_RenderGetClipRect(renderer, &clip);
    SDL_SetRenderTarget(renderer, t.tex);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    const SDL_FRect dst{static_cast<float>(t.size / 2.0 - info.origin_x), static_cast<float>(t.size / 2.0 - info.origin_y),
                        static_cast<float>(info.width), static_cast<float>(info.height)};
    const SDL_FPoint centre{static_cast<float>(info.origin_x), static_cast<float>(info.origin_y)};
    SDL_RenderCopyExF(renderer, tex, nullptr, &dst, -static_cast<double>(degrees), &centre, SDL_FLIP_NONE);
    SDL_SetRenderTarget(renderer, before);
    if (clipped) SDL_RenderSetClipRect(renderer, &clip);
    return &turned.emplace(key, t).first->second;
}

void SdlCanvas::Impl::run_sprite(const DrawCall& c) {
    SDL_Texture* tex = sprites.frame(c.id, c.frame);
    if (!tex) return;
    if (const Turned* t = turned_for(tex, c)) {
        SDL_SetTextureColorMod(t->tex, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(t->tex, alpha8(c.alpha));
        SDL_SetTextureBlendMode(t->tex, mode_of(c.blend));
        draw_quad(t->tex, sx(c.v[0]), sy(c.v[1]), -t->size / 2.0, -t->size / 2.0, t->size, t->size, c.v[2], c.v[3], 0);
        return;
    }
    const art::SpriteInfo& info = art::sprites()[static_cast<size_t>(c.id)];
    SDL_SetTextureColorMod(tex, c.color.r, c.color.g, c.color.b);
    SDL_SetTextureAlphaMod(tex, alpha8(c.alpha));
    SDL_SetTextureBlendMode(tex, mode_of(c.blend));
    draw_quad(tex, sx(c.v[0]), sy(c.v[1]), -info.origin_x, -info.origin_y, info.width, info.height, c.v[2], c.v[3],
              c.v[4]);
}

void SdlCanvas::Impl::run_line(const DrawCall& c) {
    const double ax = sx(c.v[0]), ay = sy(c.v[1]), bx = sx(c.v[2]), by = sy(c.v[3]);
    const double len = std::hypot(bx - ax, by - ay);
    if (len <= 0) return;
    // Half the width across the line; thinner than a pixel would vanish between pixel centres.
    const double half = std::max(c.v[4] * zoom, 1.0) / 2;
    if (ax == bx || ay == by) {
        // Straight up or across: the same pixels as a filled rectangle, which the software
        // renderer fills many times faster than two triangles (a laser's beam is mostly this).
        const SDL_FRect r = ax == bx ? SDL_FRect{static_cast<float>(ax - half), static_cast<float>(std::min(ay, by)),
                                                 static_cast<float>(2 * half), static_cast<float>(std::abs(by - ay))}
                                     : SDL_FRect{static_cast<float>(std::min(ax, bx)), static_cast<float>(ay - half),
                                                 static_cast<float>(std::abs(bx - ax)), static_cast<float>(2 * half)};
        set_color(c.color, c.alpha, c.blend);
        SDL_RenderFillRectF(renderer, &r);
        return;
    }
    const double nx = -(by - ay) / len * half, ny = (bx - ax) / len * half;
    const SDL_Color col{c.color.r, c.color.g, c.color.b, alpha8(c.alpha)};
    auto vertex = [&](double px, double py) {
        return SDL_Vertex{{static_cast<float>(px), static_cast<float>(py)}, col, {0, 0}};
    };
    const SDL_Vertex v[4] = {vertex(ax + nx, ay + ny), vertex(bx + nx, by + ny), vertex(bx - nx, by - ny),
                             vertex(ax - nx, ay - ny)};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawBlendMode(renderer, mode_of(c.blend));  // untextured geometry blends by the renderer's mode
    SDL_RenderGeometry(renderer, nullptr, v, 4, idx, 6);
}

void SdlCanvas::Impl::run_disc(const DrawCall& c) {
    const double cx = sx(c.v[0]), cy = sy(c.v[1]);
    // Never smaller than half a screen pixel, so a small light still shows when zoomed out.
    const double rr = std::max(c.v[2] * zoom, 0.5);
    // A fan of triangles whose edges stay within a quarter pixel of the circle.
    const int n = std::clamp(static_cast<int>(std::ceil(engine::pi / std::acos(std::max(0.0, 1 - 0.25 / rr)))), 8, 96);
    const SDL_Color col{c.color.r, c.color.g, c.color.b, alpha8(c.alpha)};
    SDL_Vertex v[97];
    int idx[96 * 3];
    v[0] = {{static_cast<float>(cx), static_cast<float>(cy)}, col, {0, 0}};
    for (int i = 0; i < n; ++i) {
        const double a = 2 * engine::pi * i / n;
        v[i + 1] = {{static_cast<float>(cx + rr * std::cos(a)), static_cast<float>(cy + rr * std::sin(a))}, col, {0, 0}};
        idx[i * 3] = 0;
        idx[i * 3 + 1] = i + 1;
        idx[i * 3 + 2] = (i + 1) % n + 1;
    }
    SDL_SetRenderDrawBlendMode(renderer, mode_of(c.blend));
    SDL_RenderGeometry(renderer, nullptr, v, n + 1, idx, n * 3);
}

void SdlCanvas::Impl::run_rectangle(const DrawCall& c) {
    const double l = sx(std::min(c.v[0], c.v[2])), r = sx(std::max(c.v[0], c.v[2]));
    const double t = sy(std::min(c.v[1], c.v[3])), b = sy(std::max(c.v[1], c.v[3]));
    set_color(c.color, c.alpha, c.blend);
    const auto f = [](double v) { return static_cast<float>(v); };
    if (!c.style) {
        SDL_FRect rect{f(l), f(t), f(r - l), f(b - t)};
        SDL_RenderFillRectF(renderer, &rect);
        return;
    }
    // One room pixel wide, inside the rectangle, and never thinner than a screen pixel.
    const double k = std::min({std::max(zoom, 1.0), (r - l) / 2, (b - t) / 2});
    if (k <= 0) return;
    const SDL_FRect sides[4] = {{f(l), f(t), f(r - l), f(k)},
                                {f(l), f(b - k), f(r - l), f(k)},
                                {f(l), f(t + k), f(k), f(b - t - 2 * k)},
                                {f(r - k), f(t + k), f(k), f(b - t - 2 * k)}};
    SDL_RenderFillRectsF(renderer, sides, 4);
}

bool SdlCanvas::save_png(const std::string& path, std::string& error) {
    impl_->flush();
    SDL_RenderFlush(impl_->renderer);
    SDL_Surface* shot = impl_->surface;
    SDL_Surface* read = nullptr;
    if (!shot) {
        // A window keeps no copy of its frame: read back what the renderer holds now.
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
        read = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!read || SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, read->pixels,
                                          read->pitch) != 0) {
            error = std::string("cannot read the window back: ") + SDL_GetError();
            SDL_FreeSurface(read);
            return false;
        }
        shot = read;
    }
    const bool ok = IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) error = "cannot write " + path + ": " + IMG_GetError();
    SDL_FreeSurface(read);
    return ok;
}

bool SdlCanvas::read_pixel(int x, int y, engine::Color& out) {
    SDL_Surface* s = impl_->surface;
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return false;
    impl_->flush();
    SDL_RenderFlush(impl_->renderer);
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    const Uint32 p = static_cast<const Uint32*>(s->pixels)[static_cast<size_t>(y) * (s->pitch / 4) + x];
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    SDL_GetRGB(p, s->format, &out.r, &out.g, &out.b);
    return true;
}

bool SdlCanvas::read_frame(std::vector<uint32_t>& out) {
    SDL_Surface* s = impl_->surface;
    if (!s) return false;
    impl_->flush();
    SDL_RenderFlush(impl_->renderer);
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    out.resize(static_cast<size_t>(s->w) * s->h);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        std::copy(row, row + s->w, out.begin() + static_cast<ptrdiff_t>(y) * s->w);
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return true;
}

void SdlCanvas::use_still_layer(bool on) {
    impl_->layer_on = on;
    if (!on) impl_->layer_valid = false;
}

SDL_Window* SdlCanvas::window() const { return impl_->window; }

int SdlCanvas::sprite_frames_made() const { return impl_->sprites.made(); }

int SdlCanvas::sprite_frames_total() const { return impl_->sprites.total(); }

SdlCanvas::LayerStats SdlCanvas::layer_stats() const {
    LayerStats s = impl_->layer_stats;
    s.calls = impl_->layer_valid ? static_cast<int>(impl_->layer_calls.calls.size()) : 0;
    return s;
}

void SdlCanvas::toggle_fullscreen() {
    if (!impl_->window) return;
    const bool full = (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(impl_->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlCanvas::window_to_screen(double wx, double wy, double& sx, double& sy) const {
    if (!impl_->window) {
        sx = wx;
        sy = wy;
        return;
    }
    float lx = 0, ly = 0;
    SDL_RenderWindowToLogical(impl_->renderer, static_cast<int>(std::lround(wx)), static_cast<int>(std::lround(wy)),
                              &lx, &ly);
    sx = lx;
    sy = ly;
}

void SdlCanvas::touch_to_screen(double nx, double ny, double& sx, double& sy) const {
    sx = nx * screen_w;
    sy = ny * screen_h;
}

}  // namespace sdl
