// The weapons' stress benchmark: fighters firing without pause in a busy arena; frame costs simulated and rendered.
//
//   bench_stress [--frames N] [--render-frames N] [--no-render] [--screenshot FILE.png]
//
// Five fighters attack on every frame, as the player's fighter does while its button is held: two
// heavy machine guns fire along the floor at a pillar, a dagger stream flies most of the room's
// length, the laser gun and a red laser beam cross the room at two heights, so there are two beams
// and some sixty projectiles in flight. Nobody may die or wander: before each frame every fighter
// is put back at its post with its health topped up, and no beam crosses a fighter. The arena is a
// walled floor with ledges, a pillar and a ceiling of blocks.
//
// Printed: the simulated frame (headless canvas: the game's logic, physics and queries) as mean
// and 99th percentile, the projectiles and beams alive, and the rendered frame (the same frames
// drawn by the real renderer on an offscreen surface) as mean and 99th percentile.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_dir.h"
#include "engine/game.h"
#include "fighters/personaje.h"
#include "game/korbo.h"
#include "level/kind_codes.h"
#include "level/level_string.h"
#include "sdl/sdl_backends.h"
#include "state/globales.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Stats {
    double mean = 0, p99 = 0, max = 0;
};

Stats stats_of(std::vector<double> v) {
    Stats s;
    if (v.empty()) return s;
    for (double x : v) s.mean += x;
    s.mean /= static_cast<double>(v.size());
    std::sort(v.begin(), v.end());
    s.p99 = v[std::min(v.size() - 1, static_cast<size_t>(std::ceil(0.99 * static_cast<double>(v.size()))) - 1)];
    s.max = v.back();
    return s;
}

constexpr int plain = level::code(level::Kind::bloque_normal), plain2 = level::code(level::Kind::bloque_normal2);

// The arena: floor, two walls, a ceiling row, three ledges and a few pillars: about 130 blocks.
std::vector<std::string> arena() {
    std::vector<level::Piece> p;
    for (int x = 0; x <= 1248; x += 48) {
        p.push_back({plain, double(x), 672});
        p.push_back({plain2, double(x), 0});
    }
    for (int y = 48; y < 672; y += 48) {
        p.push_back({plain, 0, double(y)});
        p.push_back({plain, 1232, double(y)});
    }
    for (int x = 48; x <= 336; x += 48) p.push_back({plain2, double(x), 384});    // the left ledge
    for (int x = 912; x <= 1184; x += 48) p.push_back({plain2, double(x), 384});  // the right ledge
    for (int x = 480; x <= 768; x += 48) p.push_back({plain, double(x), 240});    // the high ledge
    for (int y = 528; y < 672; y += 48) p.push_back({plain, 816, double(y)});     // a pillar on the floor
    return {level::write_pieces(p)};
}

struct Tirador {
    double x, y;
    int estilo, mirada;
};

const Tirador tiradores[] = {
    {140, 630, 8, 1},    // heavy machine gun on the floor, at the pillar across the room
    {1140, 630, 8, -1},  // heavy machine gun on the floor, at the pillar's other side
    {100, 342, 10, 1},   // laser gun on the left ledge, to the right wall over the right ledge
    {900, 470, 12, -1},  // dagger stream in mid-air, under the left ledge to the left wall
    {520, 198, 19, 1},   // red laser beam on the high ledge, to the right wall
};

std::unique_ptr<engine::Game> partida() {
    static const std::string dir = bench::own_dir("stress");
    engine::GameConfig c;
    c.workdir = dir;
    c.seed = 5;
    auto g = std::make_unique<engine::Game>(c, engine::Services{});
    preparar_juego(*g);
    g->add_room("estres", arena());
    g->start("estres");
    int num = 0;
    for (const Tirador& t : tiradores) {
        auto* p = g->room().create<personaje>(t.x, t.y);
        p->num = num++ % 4;
        p->jugador = 1;  // each attacks by its style's player routine
        p->tipo_lucha = t.estilo;
        p->set_facing(t.mirada);
    }
    for (int f = 0; f < 10; ++f) g->frame();  // they land
    return g;
}

// What the button does while held: every fighter attacks; and nobody is worn down or moves off.
void mantener_el_fuego(engine::Game& g) {
    size_t i = 0;
    g.room().each<personaje>([&](personaje& p) {
        const Tirador& t = tiradores[std::min(i++, std::size(tiradores) - 1)];
        p.pegar = 1;
        p.vida = 1000;
        p.move_to(t.x, t.y);
        p.set_phy_speed(0, 0);
    });
}

int vivos(engine::Game& g, std::initializer_list<level::Kind> kinds) {
    int n = 0;
    for (level::Kind k : kinds) n += g.room().count(level::code(k));
    return n;
}

int proyectiles(engine::Game& g) {
    using K = level::Kind;
    return vivos(g, {K::bala, K::misil_arma, K::daga, K::flecha_arma, K::batarang, K::tela_arana, K::misil_ironman});
}

double correr(engine::Game& g, int frames, std::vector<double>& ms, int& max_proyectiles, double& media_proyectiles) {
    max_proyectiles = 0;
    double suma = 0;
    for (int f = 0; f < frames; ++f) {
        mantener_el_fuego(g);
        auto t0 = Clock::now();
        g.frame();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        int n = proyectiles(g);
        max_proyectiles = std::max(max_proyectiles, n);
        suma += n;
    }
    media_proyectiles = suma / std::max(1, frames);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 3000, render_frames = 300;
    bool render = true;
    std::string shot;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--frames" && i + 1 < argc) frames = std::atoi(argv[++i]);
        else if (a == "--render-frames" && i + 1 < argc) render_frames = std::atoi(argv[++i]);
        else if (a == "--no-render") render = false;
        else if (a == "--screenshot" && i + 1 < argc) shot = argv[++i];
        else {
            std::fprintf(stderr, "usage: bench_stress [--frames N] [--render-frames N] [--no-render] [--screenshot FILE.png]\n");
            return 2;
        }
    }

    auto g = partida();
    std::vector<double> warm;
    int pmax = 0;
    double pmedia = 0;
    correr(*g, 120, warm, pmax, pmedia);  // the streams fill the room
    std::vector<double> ms;
    correr(*g, frames, ms, pmax, pmedia);
    Stats s = stats_of(ms);
    using K = level::Kind;
    std::printf("stress, simulated: %d frames, mean %.3f ms, p99 %.3f ms, max %.3f ms\n", frames, s.mean, s.p99, s.max);
    std::printf("  fighters %d, projectiles in flight %.1f on average (at most %d), beams %d, instances %d\n",
                g->room().count<personaje>(), pmedia, pmax, vivos(*g, {K::contr_laser_arma}), g->room().count(-1));

    if (!render) return 0;
    sdl::SdlRuntime runtime;
    std::string error;
    auto canvas = sdl::SdlCanvas::open_offscreen(error);
    if (!canvas) {
        std::fprintf(stderr, "bench_stress: no offscreen canvas: %s\n", error.c_str());
        return 1;
    }
    g->use_canvas(canvas.get());
    std::vector<double> rendered;
    correr(*g, 30, rendered, pmax, pmedia);  // the sprites in view are made once
    rendered.clear();
    correr(*g, render_frames, rendered, pmax, pmedia);
    Stats r = stats_of(rendered);
    if (!shot.empty() && !canvas->save_png(shot, error)) std::fprintf(stderr, "bench_stress: %s\n", error.c_str());
    std::printf("stress, rendered offscreen: %d frames, mean %.3f ms, p99 %.3f ms, max %.3f ms\n", render_frames,
                r.mean, r.p99, r.max);
    return 0;
}
