// arena_sheet: every fight arena's first frame after the countdown, side by side in one labelled PNG.
//
//   arena_sheet OUT.png [--seed N] [--frame F] [--columns C] [ROOM...]
//
// Without rooms it takes the level table's 75 arenas and the classic mode's room, those that exist.
// Each arena is played from its entry with four fighters who do not move; frame F (default 61, the
// first after the 60-frame countdown) is rendered offscreen and scaled to a quarter. The n-th arena
// on the sheet plays with seed N + n, so the sheet shows the backgrounds in turn.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/game.h"
#include "game/korbo.h"
#include "sdl/sdl_backends.h"
#include "state/globales.h"
#include "temp_dir.h"
#include "ui/salas.h"

namespace {

namespace fs = std::filesystem;

constexpr int tile_w = 320, tile_h = 180, label_h = 26, gap = 6;
constexpr const char* font_path = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

/// Plays the room to `frame` and renders that frame into `file`. False with `error` on failure.
bool shoot(const std::string& room, uint64_t seed, int frame, sdl::SdlCanvas& canvas, const fs::path& file,
           std::string& error) {
    TempDir work{"korbo-sheet"};
    engine::GameConfig config;
    config.workdir = work.path.string();
    config.seed = seed;
    engine::Game game(config, engine::Services{});
    preparar_juego(game);
    if (!game.start(room)) {
        error = "there is no room " + room;
        return false;
    }
    globales(game).cant_enemigos = 4;
    game.restart_room();
    for (int f = 0; f < frame; ++f) game.frame();
    game.use_canvas(&canvas);
    game.frame();
    game.use_canvas(nullptr);
    return canvas.save_png(file.string(), error);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: arena_sheet OUT.png [--seed N] [--frame F] [--columns C] [ROOM...]\n");
        return 2;
    }
    fs::path out = argv[1];
    uint64_t seed = 1;
    int frame = 61, columns = 8;
    std::vector<std::string> rooms;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--seed" && i + 1 < argc) seed = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--frame" && i + 1 < argc) frame = std::atoi(argv[++i]);
        else if (a == "--columns" && i + 1 < argc) columns = std::max(1, std::atoi(argv[++i]));
        else rooms.push_back(a);
    }
    bool all = rooms.empty();
    if (all) rooms = salas_de_lucha();

    sdl::SdlRuntime runtime;
    std::string error;
    auto canvas = sdl::SdlCanvas::open_offscreen(error);
    if (!canvas) {
        std::fprintf(stderr, "arena_sheet: %s\n", error.c_str());
        return 1;
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "arena_sheet: %s\n", TTF_GetError());
        return 1;
    }
    TTF_Font* font = TTF_OpenFont(font_path, 18);
    if (!font) {
        std::fprintf(stderr, "arena_sheet: %s\n", TTF_GetError());
        return 1;
    }

    // Which rooms exist: a game that has read the room order knows.
    std::vector<std::string> shown;
    {
        TempDir work{"korbo-sheet"};
        engine::GameConfig config;
        config.workdir = work.path.string();
        engine::Game probe(config, engine::Services{});
        for (const std::string& r : rooms) {
            if (probe.room_exists(r)) shown.push_back(r);
            else if (!all) std::fprintf(stderr, "arena_sheet: there is no room %s\n", r.c_str());
        }
    }
    int n = static_cast<int>(shown.size());
    int cols = std::min(columns, std::max(n, 1)), rows = (n + cols - 1) / cols;
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, cols * (tile_w + gap) + gap,
                                                        rows * (tile_h + label_h + gap) + gap, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 34, 38, 46));

    TempDir shots{"korbo-sheet"};
    int made = 0;
    for (int i = 0; i < n; ++i) {
        const std::string& room = shown[static_cast<size_t>(i)];
        fs::path png = shots.path / (room + ".png");
        if (!shoot(room, seed + static_cast<uint64_t>(i), frame, *canvas, png, error)) {
            std::fprintf(stderr, "arena_sheet: %s: %s\n", room.c_str(), error.c_str());
            continue;
        }
        SDL_Surface* shot = IMG_Load(png.string().c_str());
        if (!shot) continue;
        int x = gap + (i % cols) * (tile_w + gap), y = gap + (i / cols) * (tile_h + label_h + gap);
        SDL_Rect to{x, y, tile_w, tile_h};
        SDL_BlitScaled(shot, nullptr, sheet, &to);
        SDL_FreeSurface(shot);
        SDL_Surface* label = TTF_RenderUTF8_Blended(font, room.c_str(), SDL_Color{235, 238, 245, 255});
        if (label) {
            SDL_Rect at{x + 4, y + tile_h + 3, label->w, label->h};
            SDL_BlitSurface(label, nullptr, sheet, &at);
            SDL_FreeSurface(label);
        }
        ++made;
    }
    bool ok = IMG_SavePNG(sheet, out.string().c_str()) == 0;
    SDL_FreeSurface(sheet);
    TTF_CloseFont(font);
    TTF_Quit();
    if (!ok) {
        std::fprintf(stderr, "arena_sheet: cannot write %s\n", out.string().c_str());
        return 1;
    }
    std::printf("arena_sheet: %d arenas in %s\n", made, out.string().c_str());
    return made == n ? 0 : 1;
}
