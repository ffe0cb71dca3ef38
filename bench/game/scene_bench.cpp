// The headless scene benchmark: plays levels and prints frame costs, room load and the ratio to raw Box2D.
//
//   bench_scene [--frames N] [--render-frames N] [--no-render] [--write-levels DIR] [LEVEL_FILE...]
//
// Without files it plays generated levels of 200, 1,000 and 4,000 pieces (four fighters each);
// --write-levels saves those as level files in DIR, to play one alone or in the game.
// The raw Box2D figure steps a second world holding copies of the same bodies, set every frame to
// the game's positions and speeds (so it carries the same forces), and times only its Step.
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

#include "engine/game.h"
#include "level/level_string.h"
#include "sdl/sdl_backends.h"
#include "game/korbo.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

struct Stats {
    double mean = 0, p99 = 0;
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
    return s;
}

// --- scenes -------------------------------------------------------------------------------------

constexpr int cell = 48;
constexpr int columns = 1280 / cell + 1;  // 27: the last column overhangs the right edge as nivel1's does

// An arena of `n` pieces: ground, walls and four spawn markers; the rest fills the top three rows
// (two plain kinds a cell, so they show) and then a mass below the room that nobody reaches.
// `filler_first` puts the filler before the arena, to see whether creation order changes the cost.
std::string generated_level(int n, bool filler_first) {
    std::vector<level::Piece> arena;
    for (int c = 0; c < columns; ++c) arena.push_back({0, double(c * cell), 672});
    for (int r = 9; r < 14; ++r) {
        arena.push_back({0, 0, double(r * cell)});
        arena.push_back({0, 1248, double(r * cell)});
    }
    for (double x : {360.0, 936.0, 600.0, 720.0}) arena.push_back({48, x, 576});

    std::vector<level::Piece> filler;
    int wanted = std::max(0, n - static_cast<int>(arena.size()));
    for (int i = 0; static_cast<int>(filler.size()) < wanted; ++i) {
        int c = (i / 2) % columns, r = (i / 2) / columns, kind = i % 2;
        double y = r < 3 ? r * cell : 816 + (r - 3) * cell;
        filler.push_back({kind, double(c * cell), y});
    }
    std::vector<level::Piece> all = filler_first ? filler : arena;
    const auto& rest = filler_first ? arena : filler;
    all.insert(all.end(), rest.begin(), rest.end());
    return level::write_pieces(all);
}

// The one place a level becomes a room: the bout controller and the touch controls, then the
// level's pieces. (Swap this for the game's own level-file loader once it exists.)
void load_level(engine::Game& game, const std::string& room, const std::string& level_text) {
    game.add_room(room, {"[4,0,0,5,140,610,6,1140,610]", level_text});
}

struct Scene {
    std::string name;
    std::string level_text;
};

// --- the game -----------------------------------------------------------------------------------

std::string bench_dir() {
    auto p = std::filesystem::temp_directory_path() / "korbo-bench-scene";
    std::filesystem::create_directories(p);
    return p.string();
}

std::unique_ptr<engine::Game> start_scene(const Scene& s, double& load_ms) {
    engine::GameConfig c;
    c.workdir = bench_dir();
    c.seed = 3;
    auto game = std::make_unique<engine::Game>(c, engine::Services{});
    preparar_juego(*game);
    load_level(*game, s.name, s.level_text);
    auto t0 = Clock::now();
    game->start(s.name);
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
    std::vector<double> loads{first_load};
    std::vector<double> restarts;
    long f = 0;
    for (; f < 61; ++f) {  // the countdown: fighters spawn, then everyone may move
        steer(*game, f);
        game->frame();
    }
    out.instances = static_cast<int>(game->room().instances().size());

    auto raw = std::make_unique<RawWorld>(game->room().physics().world());
    out.bodies = raw->bodies();
    std::vector<double> sim, rendered, raw_ms;
    auto play = [&](int count, std::vector<double>& into, bool with_raw) {
        for (int i = 0; i < count; ++i, ++f) {
            steer(*game, f);
            int64_t mark = room_mark(*game);
            auto t0 = Clock::now();
            game->frame();
            double ms = ms_since(t0);
            if (room_mark(*game) != mark) {
                // The bout ended and the room started over: a load, not a frame.
                restarts.push_back(ms);
                raw = std::make_unique<RawWorld>(game->room().physics().world());
                continue;
            }
            into.push_back(ms);
            if (with_raw) raw_ms.push_back(raw->step_like());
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
    // Three more room restarts, timed as the frame that makes them.
    for (int i = 0; i < 3; ++i) {
        game->restart_room();
        auto t0 = Clock::now();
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

std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::string line, text;
    while (std::getline(in, line))
        if (!line.empty()) return line;  // a level file is one level string
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 600, render_frames = 200;
    bool render = true;
    std::string write_dir;
    std::vector<Scene> scenes;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--frames" && i + 1 < argc) frames = std::atoi(argv[++i]);
        else if (a == "--render-frames" && i + 1 < argc) render_frames = std::atoi(argv[++i]);
        else if (a == "--no-render") render = false;
        else if (a == "--write-levels" && i + 1 < argc) write_dir = argv[++i];
        else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr,
                         "usage: bench_scene [--frames N] [--render-frames N] [--no-render] [--write-levels DIR] "
                         "[LEVEL_FILE...]\n");
            return 2;
        } else {
            std::string text = read_file(a);
            if (!level::read_pieces(text)) {
                std::fprintf(stderr, "bench_scene: %s holds no level string\n", a.c_str());
                return 2;
            }
            scenes.push_back({std::filesystem::path(a).stem().string(), text});
        }
    }
    if (scenes.empty()) {
        for (int n : {200, 1000, 4000}) scenes.push_back({"pieces" + std::to_string(n), generated_level(n, false)});
        scenes.push_back({"pieces4000_filler_first", generated_level(4000, true)});
    }
    if (!write_dir.empty()) {
        std::filesystem::create_directories(write_dir);
        for (const Scene& s : scenes) std::ofstream(write_dir + "/" + s.name + ".txt") << s.level_text << "\n";
    }

    std::unique_ptr<sdl::SdlRuntime> runtime;
    std::unique_ptr<sdl::SdlCanvas> canvas;
    if (render) {
        runtime = std::make_unique<sdl::SdlRuntime>();
        std::string error;
        canvas = sdl::SdlCanvas::open_offscreen(error);
        if (!canvas) std::fprintf(stderr, "bench_scene: no offscreen canvas (%s); rendered frames skipped\n", error.c_str());
    }

    std::printf("%-26s %6s %6s | %9s %9s | %9s %9s | %9s %7s | %9s %9s\n", "scene", "inst", "bodies", "sim mean",
                "sim p99", "rend mean", "rend p99", "raw b2d", "ratio", "load", "restart");
    std::printf("%-26s %6s %6s | %9s %9s | %9s %9s | %9s %7s | %9s %9s\n", "", "", "", "ms", "ms", "ms", "ms", "ms",
                "sim/raw", "ms", "ms");
    for (const Scene& s : scenes) {
        Result r = run(s, frames, render_frames, canvas.get());
        std::printf("%-26s %6d %6d | %9.3f %9.3f | %9.3f %9.3f | %9.3f %7.2f | %9.2f %9.2f\n", s.name.c_str(),
                    r.instances, r.bodies, r.sim.mean, r.sim.p99, r.render.mean, r.render.p99, r.raw.mean,
                    r.raw.mean > 0 ? r.sim.mean / r.raw.mean : 0.0, r.load.mean, r.restart.mean);
        std::fflush(stdout);
    }
    return 0;
}
