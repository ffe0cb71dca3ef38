// Computer-only bouts, played headless frame by frame, and the cause the game recorded for every death in them.
#include "bouts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/game.h"
#include "fighters/personaje.h"
#include "game/korbo.h"
#include "match/contr_juego.h"
#include "state/globales.h"
#include "temp_dir.h"

namespace bouts {

namespace {

/// Which of the four slots' fighters are alive.
struct Alive {
    bool slot[4] = {};
    int count() const { return slot[0] + slot[1] + slot[2] + slot[3]; }
};

// A slot counts as alive while the room still holds an object under its id in gl.jugador. record()
// finds deaths by comparing two of these snapshots, so a fighter is dead here only once it has
// left the room.
Alive take(engine::Game& game) {
    Alive s;
    Globales& gl = globales(game);
    for (int i = 0; i < 4; ++i) s.slot[i] = game.room().get(gl.jugador[i]) != nullptr;
    return s;
}

/// What the game itself recorded as a fighter's death: a fall out of the room, a beam, a blow, or the kind
/// of the hazard it met; "unknown" where nothing was recorded.
std::string recorded_cause(const engine::Game& game, const personaje& m) {
    // A negative golpeado_por means no kind was recorded, so the name is looked up only from 0 up
    // and stays empty otherwise.
    std::string by = m.golpeado_por >= 0 ? std::string(game.kinds().name_of(m.golpeado_por)) : "";
    switch (m.causa_muerte) {
        case Muerte::fuera: return "fall";
        case Muerte::rayo: return "beam";
        // This can be an empty string, which record() then counts as "unknown".
        case Muerte::contacto: return by;
        case Muerte::golpe:
            // A fighter's strike, shot or flame is "blows"; what else ran a fighter's health out is a hazard.
            if (!m.muerto_por.none() || by.empty() || fighter_blow(by) != FighterBlow::none) return "blows";
            // Reached only when no killer is recorded and the kind is one no fighter makes. With
            // no killer, a "bala" has already returned "blows", while a kind outside
            // fighter_blow's lists returns its own name.
            return by;
        case Muerte::ninguna: return "unknown";
    }
    return "unknown";
}

}  // namespace

struct Session::State {
    // Declared first so that it is destroyed last: the directory is removed only after the game
    // working in it is gone.
    TempDir work{"korbo-bouts"};
    Bout out;
    bool idle = false;
    bool over = false;
    int frame = 0;
    std::string recorded[4];  // what the game recorded of each death, by slot, as the fighter goes
    double spawn_x[4] = {};
    bool spawned = false;
    int fight_start = -1;  // the first frame with input open, after the countdown
    // The snapshot from the previous record(), or from the constructor before the first one.
    Alive before;
    // Last, so that it goes first: nothing it calls back into outlives what it writes.
    std::unique_ptr<engine::Game> game;
};

Session::Session(const std::string& room_name, uint64_t seed, const std::vector<std::string>* layout, bool idle)
    : s_(std::make_unique<State>()) {
    s_->idle = idle;
    engine::GameConfig config;
    config.workdir = s_->work.path.string();
    config.seed = seed;
    s_->game = std::make_unique<engine::Game>(config, engine::Services{});
    engine::Game& game = *s_->game;
    preparar_juego(game);
    // A layout room has to be added before start(), which looks the room up by name.
    if (layout) game.add_room(room_name, *layout);
    if (!game.start(room_name)) {
        // With played still false and over set, started() reports the failure and record() returns
        // false at once.
        s_->over = true;
        return;
    }
    Globales& gl = globales(game);
    gl.cant_enemigos = 4;
    gl.modo_niveles = 0;
    // Restarting after the two settings are written makes the bout begin with them in place, not
    // with what start() saw.
    game.restart_room();
    s_->out.played = true;
    // The cause is saved at the moment of death because record() can no longer look the fighter up
    // once it has left the room. The raw pointer stays good because State lives on the heap and
    // destroys its game before the strings written here.
    gl.al_morir_personaje = [st = s_.get()](const personaje& m, const personaje*) {
        if (m.num && *m.num >= 0 && *m.num < 4) st->recorded[*m.num] = recorded_cause(*st->game, m);
    };
    s_->before = take(game);
}

Session::~Session() = default;

bool Session::started() const { return s_->out.played; }
engine::Game& Session::game() { return *s_->game; }
const Bout& Session::bout() const { return s_->out; }

bool Session::record() {
    State& st = *s_;
    if (st.over) return false;
    engine::Game& game = *st.game;
    Globales& gl = globales(game);
    Bout& out = st.out;
    // Counts calls, not engine frames, so record() must be called exactly once after each frame().
    const int f = ++st.frame;
    if (!st.spawned) {
        // The spawn comes one frame after entry: from then on every fighter is the computer's.
        for (int i = 0; i < 4; ++i)
            if (personaje* p = game.room().get(gl.jugador[i])) {
                p->jugador = st.idle ? 1 : 0;
                st.spawn_x[i] = p->x;
                st.spawned = true;
            }
    }
    if (st.fight_start < 0 && st.spawned && gl.jugabilidad == 1) st.fight_start = f;
    Alive after = take(game);
    for (int i = 0; i < 4; ++i) {
        if (personaje* p = game.room().get(gl.jugador[i])) {
            out.attacked[i] |= p->pegar != 0;
            // Only horizontal distance from the spawn counts, and the flag sticks: a fighter
            // spawned at x 96 sets it at 144 or at 48, even if it walks back.
            out.moved[i] |= std::fabs(p->x - st.spawn_x[i]) >= 48;
        }
        if (st.before.slot[i] && !after.slot[i]) {
            ++out.deaths[st.recorded[i].empty() ? "unknown" : st.recorded[i]];
            out.last_death = f;
            // With the fight starting at frame 90, a first death at frame 110 gives 20. A death
            // during the countdown gives 0, which play_many() counts as quick.
            if (out.first_death < 0) out.first_death = st.fight_start >= 0 ? f - st.fight_start : 0;
        }
    }
    st.before = after;
    out.frames = f;
    auto* contr = game.room().first<contr_juego>();
    const int alive = after.count();
    // Without the spawned check, the empty room before the spawn would pass for a wipe.
    if (st.spawned && f <= 100 && alive == 0) out.all_dead_by_100 = true;
    // The winner is tested before the empty room, so a bout is never both decided and emptied.
    if (gl.ganador_partida) {
        out.decided = true;
        out.winner = *gl.ganador_partida;
        st.over = true;
    } else if (st.spawned && alive == 0) {
        out.emptied = true;
        st.over = true;
    } else if (contr && contr->contr_ganador_partida == 1) {  // the timer ran out
        // A time-out leaves decided and emptied both false, as does reaching the frame limit in
        // run().
        st.over = true;
    }
    return !st.over;
}

namespace {

Bout run(const std::string& room_name, const std::vector<std::string>* layout, uint64_t seed, int max_frames,
         bool idle = false) {
    Session s(room_name, seed, layout, idle);
    if (!s.started()) return s.bout();
    for (int f = 1; f <= max_frames; ++f) {
        s.game().frame();
        if (!s.record()) break;
    }
    return s.bout();
}

}  // namespace

Bout play(const std::string& room, uint64_t seed, int max_frames) { return run(room, nullptr, seed, max_frames); }

Bout play_layout(const std::string& name, const std::vector<std::string>& layout, uint64_t seed, int max_frames,
                 bool idle) {
    return run(name, &layout, seed, max_frames, idle);
}

Table play_many(const std::string& room, int count, uint64_t first_seed) {
    Table t;
    t.room = room;
    for (int k = 0; k < count; ++k) {
        Bout b = play(room, first_seed + static_cast<uint64_t>(k));
        // A room that fails to start would fail for every seed, so the loop stops and the table
        // keeps zero bouts.
        if (!b.played) break;
        ++t.bouts;
        t.decided += b.decided;
        t.emptied += b.emptied;
        t.early_wipes += b.all_dead_by_100;
        // The -1 of a bout without deaths must be excluded, or it would count as quick.
        t.quick_deaths += b.first_death >= 0 && b.first_death < quick_death_frames;
        t.frames += b.frames;
        t.slot0_attacked += b.attacked[0];
        t.anyone_moved += b.moved[0] || b.moved[1] || b.moved[2] || b.moved[3];
        if (b.winner >= 0 && b.winner < 4) ++t.wins[b.winner];
        for (const auto& [c, n] : b.deaths) t.deaths[c] += n;
    }
    return t;
}

// Names are matched exactly. A fighter's kind missing from these lists is reported as a hazard by
// recorded_cause() when no killer is recorded.
FighterBlow fighter_blow(std::string_view n) {
    if (n == "mask_golpes" || n == "contr_espada" || n == "contr_espada2") return FighterBlow::strike;
    if (n == "bala" || n == "misil_arma" || n == "daga" || n == "flecha_arma" || n == "batarang" || n == "tela_arana" ||
        n == "misil_ironman" || n == "llama")
        return FighterBlow::shot;
    return FighterBlow::none;
}

std::string header() {
    // The column widths here must match those in row(), or the heads drift from their figures.
    char h[200];
    std::snprintf(h, sizeof h, "%-18s %4s %8s %8s %6s %6s %9s %6s   %-15s %7s  %s", "arena", "n", "decided", "frames",
                  "wipes", "quick", "p1 hits", "moved", "wins by slot", "skew", "deaths by cause");
    return h;
}

double slot_skew(const int* wins, int slots) {
    int n = 0;
    for (int s = 0; s < slots; ++s) n += wins[s];
    // Without wins the expected share would be 0 and the sum below would divide by it.
    if (!n) return 0;
    // For wins 10, 2, 4, 4 the share is 5 and the result is (25 + 9 + 1 + 1) / 5 = 7.2.
    double e = static_cast<double>(n) / slots, chi = 0;
    for (int s = 0; s < slots; ++s) chi += (wins[s] - e) * (wins[s] - e) / e;
    return chi;
}

double chance_of_skew(double chi) {
    // The closed form for 3 degrees of freedom only: it gives 1 at chi 0 and about 0.001 at 16.27.
    return std::erfc(std::sqrt(chi / 2)) + std::sqrt(2 * chi / 3.14159265358979) * std::exp(-chi / 2);
}

// The room name stays this table's own. Shares, means and skew need no merging because they are
// worked out from the sums on demand.
void Table::add(const Table& o) {
    bouts += o.bouts;
    decided += o.decided;
    emptied += o.emptied;
    early_wipes += o.early_wipes;
    quick_deaths += o.quick_deaths;
    frames += o.frames;
    slot0_attacked += o.slot0_attacked;
    anyone_moved += o.anyone_moved;
    for (int k = 0; k < 4; ++k) wins[k] += o.wins[k];
    for (const auto& [c, n] : o.deaths) deaths[c] += n;
}

std::string row(const Table& t) {
    char head[200];
    std::snprintf(head, sizeof head, "%-18s %4d %7.0f%% %8.0f %6d %6d %8.0f%% %6d   %3d %3d %3d %3d %6.1f%s  ",
                  t.room.c_str(), t.bouts, 100 * t.decided_share(), t.mean_frames(), t.early_wipes, t.quick_deaths,
                  t.bouts ? 100.0 * t.slot0_attacked / t.bouts : 0.0, t.anyone_moved, t.wins[0], t.wins[1], t.wins[2],
                  t.wins[3], t.slot_skew(), t.slots_unfair() ? "!" : " ");
    std::string out = head;
    std::vector<std::pair<int, std::string>> by_count;
    // Counts are negated so that an ascending sort puts the largest first, with ties in name
    // order: fall 3, blows 5, beam 3 prints as "blows 5, beam 3, fall 3".
    for (const auto& [c, n] : t.deaths) by_count.push_back({-n, c});
    std::sort(by_count.begin(), by_count.end());
    for (size_t i = 0; i < by_count.size(); ++i)
        out += (i ? ", " : "") + by_count[i].second + " " + std::to_string(-by_count[i].first);
    if (by_count.empty()) out += "-";
    return out;
}

}  // namespace bouts
