// Bouts without a player, played headless frame by frame, and the cause the game recorded for every
// death in them; several at once, each in a game of its own.
#include "game/bouts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/game.h"
#include "engine/geometry.h"
#include "fighters/personaje.h"
#include "game/korbo.h"
#include "match/contr_juego.h"
#include "match/nivel_archivo.h"
#include "state/globales.h"

namespace bouts {

namespace {

/// A working folder of the bout's own, gone with everything in it when the bout is: what one game
/// writes reaches no other, on this thread or the next.
struct WorkDir {
    std::filesystem::path path;
    WorkDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "korbo-bouts-XXXXXX").string();
        if (mkdtemp(tmpl.data())) path = tmpl;
    }
    ~WorkDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;
};

/// Which of the four slots' fighters are alive.
struct Alive {
    bool slot[4] = {};
    int count() const { return slot[0] + slot[1] + slot[2] + slot[3]; }
};

Alive take(engine::Game& game) {
    Alive s;
    Globales& gl = globales(game);
    for (int i = 0; i < 4; ++i) s.slot[i] = game.room().get(gl.jugador[i]) != nullptr;
    return s;
}

/// What the game itself recorded as a fighter's death: a fall out of the room, a beam, a blow, or the kind
/// of the hazard it met; "unknown" where nothing was recorded.
std::string recorded_cause(const engine::Game& game, const personaje& m) {
    std::string by = m.golpeado_por >= 0 ? std::string(game.kinds().name_of(m.golpeado_por)) : "";
    switch (m.causa_muerte) {
        case Muerte::fuera: return "fall";
        case Muerte::rayo: return "beam";
        case Muerte::contacto: return by;
        case Muerte::golpe:
            // A fighter's strike, shot or flame is "blows"; what else ran a fighter's health out is a hazard.
            if (!m.muerto_por.none() || by.empty() || fighter_blow(by) != FighterBlow::none) return "blows";
            return by;
        case Muerte::ninguna: return "unknown";
    }
    return "unknown";
}

/// A slot's fighter as the bout goes.
struct Watch {
    std::string recorded;     // what the game recorded of its death, as it goes
    int style = 0;            // its style when last seen
    double spawn_x = 0;
    double anchor_x = 0, anchor_y = 0;
    int still = 0;            // frames within reach of the anchor, with a living target
};

}  // namespace

int Bout::early_deaths() const {
    int n = 0;
    for (const Fighter& f : slot)
        if (f.died_at >= 0 && (fight_start < 0 || f.died_at - fight_start < quick_death_frames)) ++n;
    return n;
}

bool Bout::standoff() const {
    for (const Fighter& f : slot)
        if (f.standoff) return true;
    return false;
}

int Bout::computer_deaths() const {
    int n = 0;
    for (const Fighter& f : slot) n += f.computer && f.died_at >= 0;
    return n;
}

int Bout::hazard_deaths_unmet() const {
    int n = 0;
    for (const Fighter& f : slot) n += f.computer && f.died_at >= 0 && !f.met && !by_a_fighter(f.death);
    return n;
}

bool by_a_fighter(std::string_view cause) { return cause == "blows" || cause == "beam"; }

struct Session::State {
    WorkDir work;
    Setup setup;
    Bout out;
    bool over = false;
    int frame = 0;
    Watch watch[4];
    bool spawned = false;
    Alive before;
    // Last, so that it goes first: nothing it calls back into outlives what it writes.
    std::unique_ptr<engine::Game> game;
};

Session::Session(const Setup& setup) : s_(std::make_unique<State>()) {
    State& st = *s_;
    st.setup = setup;
    engine::GameConfig config;
    config.workdir = st.work.path.string();
    config.seed = setup.seed;
    st.game = std::make_unique<engine::Game>(config, engine::Services{});
    engine::Game& game = *st.game;
    preparar_juego(game);
    std::string room = setup.room;
    if (!setup.level.empty()) {
        std::string error;
        if (!preparar_nivel_archivo(game, setup.level, error)) {
            st.over = true;
            return;
        }
        room = sala_nivel_archivo;
    } else if (!setup.layout.empty()) {
        game.add_room(room, setup.layout);
    }
    if (!game.start(room)) {
        st.over = true;
        return;
    }
    Globales& gl = globales(game);
    gl.cant_enemigos = std::clamp(setup.fighters, 2, 4);
    gl.modo_niveles = 0;  // classic mode: the room stays when the bout is decided
    game.restart_room();
    st.out.played = true;
    gl.al_morir_personaje = [p = &st](const personaje& m, const personaje*) {
        if (m.num && *m.num >= 0 && *m.num < 4) p->watch[*m.num].recorded = recorded_cause(*p->game, m);
    };
    st.before = take(game);
}

Session::Session(const std::string& room, uint64_t seed, const std::vector<std::string>* layout, bool idle)
    : Session([&] {
          Setup s;
          s.room = room;
          s.seed = seed;
          if (layout) s.layout = *layout;
          s.steering = idle ? Steering::all_idle : Steering::computers;
          return s;
      }()) {}

Session::~Session() = default;

bool Session::started() const { return s_->out.played; }
engine::Game& Session::game() { return *s_->game; }
const Bout& Session::bout() const { return s_->out; }

bool Session::record() {
    State& st = *s_;
    if (st.over) return false;
    engine::Game& game = *st.game;
    engine::Room& room = game.room();
    Globales& gl = globales(game);
    Bout& out = st.out;
    const int f = ++st.frame;
    if (!st.spawned) {
        // The spawn comes one frame after entry: from then on each fighter is steered as the setup says.
        for (int i = 0; i < 4; ++i)
            if (personaje* p = room.get(gl.jugador[i])) {
                const bool player = st.setup.steering == Steering::all_idle ||
                                    (i == 0 && st.setup.steering == Steering::idle_player);
                p->jugador = player ? 1 : 0;
                out.slot[i].spawned = true;
                out.slot[i].computer = !player;
                st.watch[i].spawn_x = st.watch[i].anchor_x = p->x;
                st.watch[i].anchor_y = p->y;
                st.spawned = true;
            }
    }
    const bool fighting = st.spawned && gl.jugabilidad == 1;
    if (out.fight_start < 0 && fighting) out.fight_start = f;
    Alive after = take(game);
    for (int i = 0; i < 4; ++i) {
        Fighter& fi = out.slot[i];
        Watch& w = st.watch[i];
        if (personaje* p = room.get(gl.jugador[i])) {
            fi.attacked |= p->pegar != 0;
            fi.moved |= std::fabs(p->x - w.spawn_x) >= 48;
            w.style = p->tipo_lucha;
            if (fighting && !fi.met)
                for (int j = 0; j < 4; ++j)
                    if (const personaje* o = j != i ? room.get(gl.jugador[j]) : nullptr)
                        fi.met |= engine::point_distance(p->x, p->y, o->x, o->y) <= meeting_distance;
            // A computer's stand-off: it holds one spot while the one it is after lives.
            if (fighting && fi.computer && room.exists(p->buscar_jugador) &&
                std::fabs(p->x - w.anchor_x) <= standoff_reach && std::fabs(p->y - w.anchor_y) <= standoff_reach) {
                if (++w.still == standoff_frames && !fi.standoff) {
                    const personaje* t = room.get(p->buscar_jugador);
                    fi.standoff = true;
                    fi.standoff_x = p->x;
                    fi.standoff_y = p->y;
                    fi.target_dx = t->x - p->x;
                    fi.target_dy = t->y - p->y;
                }
            } else {
                w.still = 0;
                w.anchor_x = p->x;
                w.anchor_y = p->y;
            }
        }
        if (st.before.slot[i] && !after.slot[i]) {
            fi.death = w.recorded.empty() ? "unknown" : w.recorded;
            fi.died_at = f;
            ++out.deaths[fi.death];
            out.last_death = f;
            if (out.first_death < 0) out.first_death = out.fight_start >= 0 ? f - out.fight_start : 0;
        }
        fi.style = w.style;
    }
    st.before = after;
    out.frames = f;
    auto* contr = room.first<contr_juego>();
    const int alive = after.count();
    if (st.spawned && f <= 100 && alive == 0) out.all_dead_by_100 = true;
    if (gl.ganador_partida) {
        out.decided = true;
        out.winner = *gl.ganador_partida;
        st.over = true;
    } else if (st.spawned && alive == 0) {
        out.emptied = true;
        st.over = true;
    } else if (contr && contr->contr_ganador_partida == 1) {  // the timer ran out
        st.over = true;
    }
    return !st.over;
}

Bout play(const Setup& setup, const std::atomic<bool>* cancel) {
    Session s(setup);
    if (!s.started()) return s.bout();
    for (int f = 1; f <= setup.max_frames; ++f) {
        if (cancel && cancel->load(std::memory_order_relaxed)) return Bout{};
        s.game().frame();
        if (!s.record()) break;
    }
    return s.bout();
}

Bout play(const std::string& room, uint64_t seed, int max_frames) {
    Setup s;
    s.room = room;
    s.seed = seed;
    s.max_frames = max_frames;
    return play(s);
}

Bout play_layout(const std::string& name, const std::vector<std::string>& layout, uint64_t seed, int max_frames,
                 bool idle) {
    Setup s;
    s.room = name;
    s.layout = layout;
    s.seed = seed;
    s.max_frames = max_frames;
    s.steering = idle ? Steering::all_idle : Steering::computers;
    return play(s);
}

std::vector<Bout> play_all(const std::vector<Setup>& setups, const Run& run) {
    std::vector<Bout> out(setups.size());
    const int total = static_cast<int>(setups.size());
    int threads = run.threads > 0 ? run.threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    threads = std::min(threads, total);
    std::atomic<int> next{0};
    int done = 0;
    std::mutex told;
    auto work = [&] {
        for (int i; (i = next.fetch_add(1)) < total;) {
            if (run.cancel && run.cancel->load()) return;
            out[static_cast<size_t>(i)] = play(setups[static_cast<size_t>(i)], run.cancel);
            if (run.progress && !(run.cancel && run.cancel->load())) {
                std::lock_guard<std::mutex> lock(told);
                run.progress(++done, total);
            }
        }
    };
    if (threads <= 1) {
        work();
        return out;
    }
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back(work);
    for (std::thread& t : pool) t.join();
    return out;
}

void Table::add(const Bout& b) {
    if (!b.played) return;
    ++bouts;
    decided += b.decided;
    emptied += b.emptied;
    early_wipes += b.all_dead_by_100;
    quick_deaths += b.first_death >= 0 && b.first_death < quick_death_frames;
    early_deaths += b.early_deaths();
    standoffs += b.standoff();
    computer_deaths += b.computer_deaths();
    hazard_deaths_unmet += b.hazard_deaths_unmet();
    frames += b.frames;
    lengths.push_back(b.frames);
    slot0_attacked += b.slot[0].attacked;
    anyone_moved += b.slot[0].moved || b.slot[1].moved || b.slot[2].moved || b.slot[3].moved;
    if (b.winner >= 0 && b.winner < 4) ++wins[b.winner];
    for (const auto& [c, n] : b.deaths) deaths[c] += n;
}

void Table::add(const Table& o) {
    bouts += o.bouts;
    decided += o.decided;
    emptied += o.emptied;
    early_wipes += o.early_wipes;
    quick_deaths += o.quick_deaths;
    early_deaths += o.early_deaths;
    standoffs += o.standoffs;
    computer_deaths += o.computer_deaths;
    hazard_deaths_unmet += o.hazard_deaths_unmet;
    frames += o.frames;
    slot0_attacked += o.slot0_attacked;
    anyone_moved += o.anyone_moved;
    lengths.insert(lengths.end(), o.lengths.begin(), o.lengths.end());
    for (int k = 0; k < 4; ++k) wins[k] += o.wins[k];
    for (const auto& [c, n] : o.deaths) deaths[c] += n;
}

double Table::median_frames() const {
    if (lengths.empty()) return 0;
    std::vector<int> l = lengths;
    std::sort(l.begin(), l.end());
    const size_t n = l.size();
    return n % 2 ? l[n / 2] : (l[n / 2 - 1] + l[n / 2]) / 2.0;
}

Table tally(const std::string& room, const std::vector<Setup>& setups, const Run& run) {
    Table t;
    t.room = room;
    if (!setups.empty()) t.fighters = std::clamp(setups.front().fighters, 2, 4);
    for (const Bout& b : play_all(setups, run)) t.add(b);
    return t;
}

Table play_many(const std::string& room, int count, uint64_t first_seed, int threads) {
    std::vector<Setup> setups;
    for (int k = 0; k < count; ++k) {
        Setup s;
        s.room = room;
        s.seed = first_seed + static_cast<uint64_t>(k);
        setups.push_back(s);
    }
    Run run;
    run.threads = threads;
    return tally(room, setups, run);
}

FighterBlow fighter_blow(std::string_view n) {
    if (n == "mask_golpes" || n == "contr_espada" || n == "contr_espada2") return FighterBlow::strike;
    if (n == "bala" || n == "misil_arma" || n == "daga" || n == "flecha_arma" || n == "batarang" || n == "tela_arana" ||
        n == "misil_ironman" || n == "llama")
        return FighterBlow::shot;
    return FighterBlow::none;
}

double slot_skew(const int* wins, int slots) {
    int n = 0;
    for (int s = 0; s < slots; ++s) n += wins[s];
    if (!n) return 0;
    double e = static_cast<double>(n) / slots, chi = 0;
    for (int s = 0; s < slots; ++s) chi += (wins[s] - e) * (wins[s] - e) / e;
    return chi;
}

double chance_of_skew(double chi) {
    return std::erfc(std::sqrt(chi / 2)) + std::sqrt(2 * chi / 3.14159265358979) * std::exp(-chi / 2);
}

std::string header() {
    char h[220];
    std::snprintf(h, sizeof h, "%-18s %4s %8s %8s %6s %6s %9s %6s %6s   %-15s %7s  %s", "arena", "n", "decided",
                  "frames", "wipes", "quick", "p1 hits", "moved", "stand", "wins by slot", "skew", "deaths by cause");
    return h;
}

std::string row(const Table& t) {
    char head[220];
    std::snprintf(head, sizeof head, "%-18s %4d %7.0f%% %8.0f %6d %6d %8.0f%% %6d %6d   %3d %3d %3d %3d %6.1f%s  ",
                  t.room.c_str(), t.bouts, 100 * t.decided_share(), t.mean_frames(), t.early_wipes, t.quick_deaths,
                  t.bouts ? 100.0 * t.slot0_attacked / t.bouts : 0.0, t.anyone_moved, t.standoffs, t.wins[0],
                  t.wins[1], t.wins[2], t.wins[3], t.slot_skew(), t.slots_unfair() ? "!" : " ");
    std::string out = head;
    std::vector<std::pair<int, std::string>> by_count;
    for (const auto& [c, n] : t.deaths) by_count.push_back({-n, c});
    std::sort(by_count.begin(), by_count.end());
    for (size_t i = 0; i < by_count.size(); ++i)
        out += (i ? ", " : "") + by_count[i].second + " " + std::to_string(-by_count[i].first);
    if (by_count.empty()) out += "-";
    return out;
}

Table ArenaReport::idle() const {
    Table t = idle_duel;
    t.add(idle_four);
    return t;
}

bool ArenaReport::idle_duel_ok() const { return idle_duel.wins[0] <= limits.idle_duel_wins * idle_duel.bouts; }
bool ArenaReport::idle_four_ok() const { return idle_four.wins[0] <= limits.idle_four_wins * idle_four.bouts; }
bool ArenaReport::unmet_hazard_ok() const {
    const Table t = idle();
    return t.hazard_deaths_unmet <= limits.unmet_hazard * t.computer_deaths;
}
bool ArenaReport::fought_out_ok() const {
    const Table& t = first_ten;
    return t.decided >= 6 && t.early_wipes == 0 && t.quick_deaths == 0 && t.slot0_attacked >= 1;
}

bool ArenaReport::standoffs_ok() const { return computers.standoffs <= limits.standoffs * computers.bouts; }

std::vector<Setup> arena_setups(const std::string& room, const Limits& limits, BoutSet set) {
    std::vector<Setup> setups;
    const int count = set == BoutSet::computers ? limits.computer_seeds : limits.idle_seeds;
    for (int k = 0; k < count; ++k) {
        Setup s;
        s.room = room;
        s.fighters = set == BoutSet::idle_duel ? 2 : 4;
        s.steering = set == BoutSet::computers ? Steering::computers : Steering::idle_player;
        s.seed = limits.first_seed + static_cast<uint64_t>(k);
        setups.push_back(s);
    }
    return setups;
}

ArenaReport measure_arena(const std::string& room, const Limits& limits, const Run& run, bool idle, bool computers) {
    // One list of every bout, so that the threads stay busy from the first set to the last.
    std::vector<Setup> setups;
    std::vector<BoutSet> sets;
    if (idle) sets.insert(sets.end(), {BoutSet::idle_duel, BoutSet::idle_four});
    if (computers) sets.push_back(BoutSet::computers);
    std::vector<BoutSet> set_of;
    for (BoutSet b : sets) {
        std::vector<Setup> more = arena_setups(room, limits, b);
        setups.insert(setups.end(), more.begin(), more.end());
        set_of.insert(set_of.end(), more.size(), b);
    }
    std::vector<Bout> played = play_all(setups, run);
    ArenaReport r;
    r.room = room;
    r.limits = limits;
    r.idle_duel.room = r.idle_four.room = r.computers.room = room;
    r.idle_duel.fighters = 2;
    r.first_ten.room = room;
    int computer_bouts = 0;
    for (size_t i = 0; i < played.size(); ++i) {
        Table& t = set_of[i] == BoutSet::computers ? r.computers : set_of[i] == BoutSet::idle_duel ? r.idle_duel : r.idle_four;
        t.add(played[i]);
        if (set_of[i] == BoutSet::computers && computer_bouts++ < 10) r.first_ten.add(played[i]);
    }
    return r;
}

std::string limits_header() {
    char h[240];
    std::snprintf(h, sizeof h, "%-18s %11s %11s %13s %15s   %-19s %6s %14s  %s", "arena", "idle 1v1", "idle 4",
                  "unmet hazard", "stand-offs", "wins by slot (4c)", "p", "first 10 d/q", "4c deaths by cause");
    return h;
}

std::string limits_row(const ArenaReport& r) {
    const Table idle = r.idle();
    auto mark = [](bool ok) { return ok ? ' ' : '!'; };
    char duel[32], four[32], unmet[32], stand[32], wins[48];
    std::snprintf(duel, sizeof duel, "%d/%d%c", r.idle_duel.wins[0], r.idle_duel.bouts, mark(r.idle_duel_ok()));
    std::snprintf(four, sizeof four, "%d/%d%c", r.idle_four.wins[0], r.idle_four.bouts, mark(r.idle_four_ok()));
    std::snprintf(unmet, sizeof unmet, "%d/%d%c", idle.hazard_deaths_unmet, idle.computer_deaths,
                  mark(r.unmet_hazard_ok()));
    std::snprintf(stand, sizeof stand, "%d/%d+%d/%d%c", idle.standoffs, idle.bouts, r.computers.standoffs,
                  r.computers.bouts, mark(r.standoffs_ok()));
    const Table& c = r.computers;
    std::snprintf(wins, sizeof wins, "%3d %3d %3d %3d", c.wins[0], c.wins[1], c.wins[2], c.wins[3]);
    char first[32];
    std::snprintf(first, sizeof first, "%d/%d%c", r.first_ten.decided, r.first_ten.quick_deaths, mark(r.fought_out_ok()));
    char line[360];
    std::snprintf(line, sizeof line, "%-18s %11s %11s %13s %15s   %-19s %5.3f%c %14s  ", r.room.c_str(), duel, four,
                  unmet, stand, wins, chance_of_skew(c.slot_skew()), mark(r.slots_ok()), first);
    std::string out = line;
    std::vector<std::pair<int, std::string>> by_count;
    for (const auto& [cause, n] : c.deaths) by_count.push_back({-n, cause});
    std::sort(by_count.begin(), by_count.end());
    for (size_t i = 0; i < by_count.size() && i < 4; ++i)
        out += (i ? ", " : "") + by_count[i].second + " " + std::to_string(-by_count[i].first);
    return out;
}

}  // namespace bouts
