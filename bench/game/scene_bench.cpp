// The headless scene benchmark: plays levels and prints frame costs, room load and the ratio to raw Box2D.
//
//   bench_scene [--frames N] [--render-frames N] [--no-render] [--write-levels DIR] [LEVEL_FILE...]
//
// Every scene is played in the room `--level` builds from a level file. Without files it plays
// generated scenes of 200, 1,000 and 4,000 pieces (four fighters each); --write-levels saves their
// levels as level files in DIR, to play one alone or in the game (`korbo --level FILE`).
// The raw Box2D figure steps a second world holding copies of the same bodies, set every frame to
// the game's positions and speeds (so it carries the same forces), and times only its Step. Room
// load is entering the room and its first frame, whose physics step pairs up every body made;
// restarts likewise (the frame that restarts and the new room's first).
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench_dir.h"
#include "engine/game.h"
#include "level/kind_codes.h"
#include "level/level_string.h"
#include "sdl/sdl_backends.h"
#include "arena_scenes.h"
#include "game/korbo.h"
#include "match/nivel_archivo.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

struct Stats {
    double mean = 0, p99 = 0, max = 0;
    size_t n = 0;
};

Stats stats_of(std::vector<double> v) {
    Stats s;
    s.n = v.size();
    if (v.empty()) return s;
    for (double x : v) s.mean += x;
    s.mean /= static_cast<double>(v.size());
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(v.size()))) - 1;
    s.p99 = v[std::min(i, v.size() - 1)];
    s.max = v.back();
    return s;
}

// --- scenes -------------------------------------------------------------------------------------

constexpr int cell = 48;
constexpr int plain = level::code(level::Kind::bloque_normal), plain2 = level::code(level::Kind::bloque_normal2);
constexpr int spikes = level::code(level::Kind::bloque_pinche), spikes2 = level::code(level::Kind::pinche2);
constexpr int marker = level::code(level::Kind::contr_pos_jugadores);

// A level may hold pieces only within a margin around the room, and no two of one kind overlap,
// so a level of the four static kinds tops out near 2,500 pieces. Scenes larger than what fits
// put the rest in a mass below the room that nobody reaches, created by the bench's own kind as
// the game's code may (`Room::create` refuses only what the physics world cannot hold).
struct Scene {
    std::string name;
    std::string level_text;               ///< a level, played as `--level` plays it
    std::vector<level::Piece> beyond;     ///< more pieces, below the room
    bool beyond_first = false;            ///< the mass is created before the level's pieces
    void (*each_frame)(engine::Game&, long frame) = nullptr;  ///< what the scene does before each frame
};

std::vector<level::Piece> beyond_now;  // what the filler kind of the scene being played creates

struct relleno_bench : engine::Instance {
    static constexpr int code_of = 9000;
    void on_create() override {
        for (const level::Piece& p : beyond_now) room->create(p.code, p.x, p.y);
        destroy();
    }
};

// An arena of `n` pieces: ground, walls and four spawn markers; the rest fills the room's top three
// rows, then the margins around the room and the rows under the floor, four static kinds a cell,
// and what does not fit goes below the room. `filler_first` puts every filler piece before the
// arena, to see whether creation order changes the cost.
Scene generated_scene(int n, bool filler_first) {
    const int ground = 672;
    std::vector<level::Piece> arena;
    for (int x = 0; x <= 1248; x += cell) arena.push_back({plain, double(x), double(ground)});
    for (int y = 432; y < ground; y += cell) {
        arena.push_back({plain, 0, double(y)});
        arena.push_back({plain, 1248, double(y)});
    }
    for (double x : {360.0, 936.0, 600.0, 720.0}) arena.push_back({marker, x, 576});

    // The cells a level may hold pieces in and that nobody walks through: first the room's top rows,
    // then the rest of the margin and the rows under the floor.
    std::vector<std::pair<int, int>> cells;
    for (int y = 0; y <= 96; y += cell)
        for (int x = 0; x <= 1248; x += cell) cells.push_back({x, y});
    for (int y = -96; y <= 816; y += cell)
        for (int x = -96; x <= 1376; x += cell) {
            bool top = y >= 0 && y <= 96 && x >= 0 && x <= 1248;
            bool play = y > 96 && y <= ground && x >= 0 && x <= 1248;  // spikes on the ground would end the bout
            if (!top && !play) cells.push_back({x, y});
        }
    const int wanted = std::max(0, n - static_cast<int>(arena.size()));
    std::vector<level::Piece> filler;
    for (auto [x, y] : cells)
        for (int kind : {plain2, plain, spikes, spikes2})
            if (static_cast<int>(filler.size()) < wanted) filler.push_back({kind, double(x), double(y)});
    Scene s;
    s.name = "pieces" + std::to_string(n) + (filler_first ? "_filler_first" : "");
    for (int i = 0; static_cast<int>(filler.size() + s.beyond.size()) < wanted; ++i) {
        int c = (i / 2) % 27, r = (i / 2) / 27;
        s.beyond.push_back({i % 2 ? plain2 : plain, double(c * cell), double(864 + r * cell)});
    }
    std::vector<level::Piece> all = filler_first ? filler : arena;
    const auto& rest = filler_first ? arena : filler;
    all.insert(all.end(), rest.begin(), rest.end());
    s.level_text = level::write_pieces(all);
    s.beyond_first = filler_first;
    return s;
}

// --- the game -----------------------------------------------------------------------------------

std::string bench_dir() { return bench::own_dir("scene"); }

// The room `--level` builds from a level (the bout controller, the controls, the level's pieces),
// with the scene's mass below the room before or after the level's pieces.
std::unique_ptr<engine::Game> start_scene(const Scene& s, double& load_ms) {
    engine::GameConfig c;
    c.workdir = bench_dir();
    c.seed = 3;
    auto game = std::make_unique<engine::Game>(c, engine::Services{});
    preparar_juego(*game);
    std::string error;
    std::vector<std::string> warnings;
    auto lines = sala_de_nivel(s.level_text, game->kinds(), error, warnings);
    if (!lines) {
        std::fprintf(stderr, "bench_scene: %s: %s\n", s.name.c_str(), error.c_str());
        std::exit(2);
    }
    if (!s.beyond.empty()) {
        game->kinds().add<relleno_bench>("relleno_bench");
        std::string mass = level::write_pieces({{relleno_bench::code_of, 0, 0}});
        if (s.beyond_first) lines->insert(lines->begin(), mass);
        else lines->push_back(mass);
    }
    beyond_now = s.beyond;
    game->add_room(sala_nivel_archivo, std::move(*lines));
    auto t0 = Clock::now();
    game->start(sala_nivel_archivo);
    load_ms = ms_since(t0);
    return game;
}

// The player walks to and fro; the others stand, as the game's opponents do today.
void steer(engine::Game& g, long frame) {
    bool right = (frame / 60) % 2 == 0;
    g.input.touch_down(0, right ? 300 : 20, 610);
}

int64_t room_mark(engine::Game& g) {
    const auto& all = g.room().instances();
    return all.empty() ? 0 : all.front()->id;
}

// --- raw Box2D ----------------------------------------------------------------------------------

class RawWorld {
public:
    explicit RawWorld(b2World& from) : world_(from.GetGravity()) {
        for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
            b2BodyDef def;
            def.type = b->GetType();
            def.position = b->GetPosition();
            def.angle = b->GetAngle();
            def.linearDamping = b->GetLinearDamping();
            def.angularDamping = b->GetAngularDamping();
            def.fixedRotation = b->IsFixedRotation();
            def.bullet = b->IsBullet();
            def.enabled = b->IsEnabled();
            b2Body* copy = world_.CreateBody(&def);
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                b2FixtureDef fd;
                fd.shape = f->GetShape();
                fd.density = f->GetDensity();
                fd.friction = f->GetFriction();
                fd.restitution = f->GetRestitution();
                fd.isSensor = f->IsSensor();
                fd.filter = f->GetFilterData();
                copy->CreateFixture(&fd);
            }
            if (def.type == b2_dynamicBody) {
                b2MassData md;
                b->GetMassData(&md);
                copy->SetMassData(&md);
                moving_.push_back({b, copy});
            }
        }
        step_like();  // its first step pairs up every body, as the game's first step in the room did
    }

    // The game's state of every moving body, then one timed step.
    double step_like() {
        for (auto [game_body, copy] : moving_) {
            copy->SetTransform(game_body->GetPosition(), game_body->GetAngle());
            copy->SetLinearVelocity(game_body->GetLinearVelocity());
            copy->SetAngularVelocity(game_body->GetAngularVelocity());
            copy->SetAwake(game_body->IsAwake());
        }
        auto t0 = Clock::now();
        world_.Step(static_cast<float>(1.0 / 30.0), 8, 3);
        return ms_since(t0);
    }

    int bodies() const { return world_.GetBodyCount(); }
    b2World& world() { return world_; }

    // Whether `from` still holds the bodies this copy was made of.
    bool mirrors(b2World& from) const {
        if (from.GetBodyCount() != world_.GetBodyCount()) return false;
        size_t i = 0;
        for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
            if (b->GetType() != b2_dynamicBody) continue;
            if (i >= moving_.size() || moving_[i].first != b) return false;
            ++i;
        }
        return i == moving_.size();
    }

private:
    b2World world_;
    std::vector<std::pair<b2Body*, b2Body*>> moving_;
};

// --- one scene ----------------------------------------------------------------------------------

struct Result {
    Stats sim, render, raw, load, restart;
    int instances = 0, bodies = 0;
};

Result run(const Scene& s, int frames, int render_frames, sdl::SdlCanvas* canvas) {
    Result out;
    double first_load = 0;
    auto game = start_scene(s, first_load);
    long f = 0;
    {
        // A room's first physics step pairs up every body it made: part of loading it.
        steer(*game, f++);
        auto t0 = Clock::now();
        game->frame();
        first_load += ms_since(t0);
    }
    std::vector<double> loads{first_load};
    std::vector<double> restarts;
    for (; f < 61; ++f) {  // the countdown: fighters spawn, then everyone may move
        steer(*game, f);
        if (s.each_frame) s.each_frame(*game, f);
        game->frame();
    }
    out.instances = static_cast<int>(game->room().instances().size());

    auto raw = std::make_unique<RawWorld>(game->room().physics().world());
    out.bodies = raw->bodies();
    std::vector<double> sim, rendered, raw_ms;
    bool restarted = false;
    auto play = [&](int count, std::vector<double>& into, bool with_raw) {
        for (int i = 0; i < count; ++i, ++f) {
            steer(*game, f);
            if (s.each_frame) s.each_frame(*game, f);
            int64_t mark = room_mark(*game);
            auto t0 = Clock::now();
            game->frame();
            double ms = ms_since(t0);
            if (restarted) {
                restarts.back() += ms;  // the new room's first frame
                restarted = false;
                continue;
            }
            if (room_mark(*game) != mark) {
                // The bout ended and the room started over: a load, not a frame.
                restarts.push_back(ms);
                restarted = true;
                continue;
            }
            into.push_back(ms);
            if (!with_raw) continue;
            // Bodies come and go (fighters spawn and die, blows): the copy follows, untimed.
            b2World& now = game->room().physics().world();
            if (!raw->mirrors(now)) raw = std::make_unique<RawWorld>(now);
            raw_ms.push_back(raw->step_like());
        }
    };
    play(frames, sim, true);
    if (canvas && render_frames > 0) {
        game->use_canvas(canvas);
        play(10, rendered, false);  // textures of the scene's sprites are made on first use
        rendered.clear();
        play(render_frames, rendered, false);
        game->use_canvas(nullptr);
    }
    // Three more room restarts, timed as the frame that makes them and the new room's first.
    for (int i = 0; i < 3; ++i) {
        game->restart_room();
        auto t0 = Clock::now();
        game->frame();
        game->frame();
        restarts.push_back(ms_since(t0));
    }
    out.sim = stats_of(sim);
    out.render = stats_of(rendered);
    out.raw = stats_of(raw_ms);
    out.load = stats_of(loads);
    out.restart = stats_of(restarts);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 600, render_frames = 200;
    bool render = true;
    std::string write_dir, only;
    std::vector<Scene> scenes;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--frames" && i + 1 < argc) frames = std::atoi(argv[++i]);
        else if (a == "--render-frames" && i + 1 < argc) render_frames = std::atoi(argv[++i]);
        else if (a == "--no-render") render = false;
        else if (a == "--write-levels" && i + 1 < argc) write_dir = argv[++i];
        else if (a == "--only" && i + 1 < argc) only = argv[++i];
        else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr,
                         "usage: bench_scene [--frames N] [--render-frames N] [--no-render] [--write-levels DIR] "
                         "[--only SCENE] [LEVEL_FILE...]\n");
            return 2;
        } else {
            std::string error;
            auto text = leer_archivo_nivel(a, error);
            if (!text || !nivel_legible(*text, error)) {
                std::fprintf(stderr, "bench_scene: %s: %s\n", a.c_str(), error.c_str());
                return 2;
            }
            scenes.push_back({std::filesystem::path(a).stem().string(), *text, {}, false});
        }
    }
    if (scenes.empty()) {
        for (int n : {200, 1000, 4000}) scenes.push_back(generated_scene(n, false));
        scenes.push_back(generated_scene(4000, true));
        scenes.push_back({"busy_arena", busy_arena_level(), {}, false, busy_arena_frame});
        scenes.push_back({"busy_hazards", busy_hazards_level(), {}, false, busy_arena_frame});
        scenes.push_back({"barrels200", barrels_level(), {}, false, barrels_frame});
        if (!only.empty()) std::erase_if(scenes, [&](const Scene& sc) { return sc.name != only; });
    }
    if (!write_dir.empty()) {
        std::filesystem::create_directories(write_dir);
        for (const Scene& s : scenes) {
            std::ofstream(write_dir + "/" + s.name + ".txt") << s.level_text << "\n";
            if (!s.beyond.empty())
                std::fprintf(stderr, "bench_scene: %s.txt holds the level; the %zu pieces below the room are not in it\n",
                             s.name.c_str(), s.beyond.size());
        }
    }

    std::unique_ptr<sdl::SdlRuntime> runtime;
    std::unique_ptr<sdl::SdlCanvas> canvas;
    if (render) {
        runtime = std::make_unique<sdl::SdlRuntime>();
        std::string error;
        canvas = sdl::SdlCanvas::open_offscreen(error);
        if (!canvas) std::fprintf(stderr, "bench_scene: no offscreen canvas (%s); rendered frames skipped\n", error.c_str());
    }

    std::printf("%-26s %6s %6s | %9s %9s %9s | %9s %9s | %9s %7s | %9s %9s\n", "scene", "inst", "bodies",
                "sim mean", "sim p99", "sim max", "rend mean", "rend p99", "raw b2d", "ratio", "load", "restart");
    std::printf("%-26s %6s %6s | %9s %9s %9s | %9s %9s | %9s %7s | %9s %9s\n", "", "", "", "ms", "ms", "ms", "ms",
                "ms", "ms", "sim/raw", "ms", "ms");
    for (const Scene& s : scenes) {
        Result r = run(s, frames, render_frames, canvas.get());
        std::printf("%-26s %6d %6d | %9.3f %9.3f %9.3f | %9.3f %9.3f | %9.3f %7.2f | %9.2f %9.2f\n",
                    s.name.c_str(), r.instances, r.bodies, r.sim.mean, r.sim.p99, r.sim.max, r.render.mean,
                    r.render.p99, r.raw.mean,
                    r.raw.mean > 0 ? r.sim.mean / r.raw.mean : 0.0, r.load.mean, r.restart.mean);
        std::fflush(stdout);
    }
    return 0;
}
