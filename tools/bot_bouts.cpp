// Bot bouts: seeded headless bouts of computer fighters only (the player's slot steered by the same
// AI, as a fighter with `jugador` 0 is), in a room or a level file, and a table of how they went.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "bouts.h"
#include "engine/game.h"
#include "weapons/tabla_estilos.h"
#include "fighters/personaje.h"
#include "game/korbo.h"
#include "match/contr_juego.h"
#include "match/nivel_archivo.h"
#include "state/globales.h"
#include "ui/salas.h"

namespace {

namespace fs = std::filesystem;

// Defaults are what a run with no arguments plays: 200 bouts of four fighters in nivel1, seeds 1
// to 200. The first seed is 64-bit because each bout's seed is added to it.
struct Options {
    int bouts = 200;
    uint64_t seed = 1;
    int fighters = 4;
    std::vector<std::string> rooms;  ///< empty: nivel1
    std::string level;  ///< a level file, played in place of the rooms
    bool all = false;   ///< every fight arena of the room list
    bool summary = false;  ///< one row a room instead of the full tables
    bool quiet = false;
};

void usage() {
    std::fprintf(stderr,
                 "usage: bot_bouts [--bouts N] [--seed S] [--fighters 2..4] [--room NAME]... [--all] [--level FILE]\n"
                 "                 [--summary]\n"
                 "  Plays N bouts of computer fighters in each room (or the level), seeds S .. S+N-1, and prints\n"
                 "  their tables; --all takes every fight arena, --summary one row a room.\n");
}

// Returns nothing on an unknown option or a missing value, which main turns into the usage text
// and exit code 2. `--room` may be repeated and adds up; for the other options that take a value,
// the last one given wins.
std::optional<Options> parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument and moves `i` past it, so the loop doesn't read a value as an
        // option. At the end of the line it returns nothing and leaves `i` alone.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        std::optional<std::string> v;
        // Flags have to be handled before value() is called, since that would swallow the option
        // after them.
        if (a == "--quiet" || a == "--all" || a == "--summary") {
            (a == "--quiet" ? o.quiet : a == "--all" ? o.all : o.summary) = true;
            continue;
        }
        if (!(v = value())) return std::nullopt;
        // atoi gives 0 for text that isn't a number, so `--bouts x` plays one bout rather than
        // none.
        if (a == "--bouts") o.bouts = std::max(1, std::atoi(v->c_str()));
        else if (a == "--seed") o.seed = std::strtoull(v->c_str(), nullptr, 10);
        else if (a == "--fighters") o.fighters = std::clamp(std::atoi(v->c_str()), 2, 4);
        else if (a == "--room") o.rooms.push_back(*v);
        else if (a == "--level") o.level = *v;
        else return std::nullopt;
    }
    return o;
}

// `causas` is the count and must stay last: it sizes the name table and the death counters. A new
// cause goes before it, with its name at the same place in `nombre_causa`.
enum Causa { golpe_cuerpo, proyectil, rayo, peligro, caida, otra, causas };
const char* nombre_causa[causas] = {"strike", "projectile", "beam", "hazard", "fall", "other"};

/// What kind of thing a kind code is, for the table: by its name, so that the tool needs none of them.
Causa causa_de(const engine::Game& g, const personaje& p) {
    // A negative `golpeado_por` means no kind was recorded. It becomes an empty name, which below
    // separates "other" from a hazard when the blow wasn't a fighter's.
    std::string_view n = p.golpeado_por >= 0 ? g.kinds().name_of(p.golpeado_por) : "";
    switch (p.causa_muerte) {
        case Muerte::rayo: return rayo;
        case Muerte::fuera: return caida;
        case Muerte::contacto: return peligro;
        case Muerte::golpe:
            switch (bouts::fighter_blow(n)) {
                case bouts::FighterBlow::strike: return golpe_cuerpo;
                case bouts::FighterBlow::shot: return proyectil;
                case bouts::FighterBlow::none: return n.empty() ? otra : peligro;  // the hurt of a hazard
            }
            return otra;
        case Muerte::ninguna:
            // Destroyed from outside its own update and contacts: the arena's lasers, fire and the
            // like kill that way.
            return peligro;
    }
    return otra;
}

/// The handle a kind lists under `id_creador`, read through its field list.
struct Creador : engine::FieldVisitor {
    engine::Handle h;
    void field(std::string_view, double&) override {}
    void field(std::string_view, int&) override {}
    void field(std::string_view, std::string&) override {}
    void field(std::string_view, std::optional<int>&) override {}
    void field(std::string_view name, engine::Handle& v) override {
        // When the instance lists no such field, `h` keeps its default value.
        if (name == "id_creador") h = v;
    }
    void field(std::string_view, engine::Color&) override {}
    void field(std::string_view, std::optional<engine::Color>&) override {}
};

// Frames are summed over fighters, not bouts: four fighters holding the same style for 100 frames
// add 400 here.
struct PorEstilo {
    long frames = 0;     ///< fighter-frames held
    long ataques = 0;    ///< attacks started
    long muertes = 0;    ///< deaths while held
    long bajas = 0;      ///< kills by a fighter holding it at the blow
    long victorias = 0;  ///< bouts won by a fighter holding it at the end
};

// Filled by jugar() one bout at a time and merged by sumar(), so a new counter has to be added
// there too. Each bout lands in exactly one of `decididos`, `tiempo` and `vacios`, which therefore
// sum to `bouts`.
struct Totales {
    int bouts = 0, decididos = 0, tiempo = 0, vacios = 0;
    long frames = 0;  ///< simulated frames, all bouts
    std::vector<int> largos;
    int victorias[4] = {0, 0, 0, 0};
    int sin_atacar = 0;    ///< bouts in which some fighter never attacked
    int sin_atacar_vivo = 0;  ///< ... of those, bouts in which it lived 300 frames past the countdown
    // These count fighters, while the counters around them count bouts. With two idle survivors in
    // one bout, `vivos_sin_atacar` grows by 2 and `sin_atacar_vivo` by 1.
    long luchadores = 0, luchadores_vivos = 0, vivos_sin_atacar = 0;
    int atascados = 0;     ///< bouts in which some fighter stood pressed to a wall for 300 frames or more
    int quietos = 0;       ///< bouts in which some fighter stayed within one cell for 300 frames or more
    int peor_pared = 0;    ///< the longest such press, frames
    long muertes[causas] = {};
    PorEstilo estilo[estilos_cantidad];
};

/// Per fighter during one bout.
struct Seguimiento {
    bool visto = false, ataco = false;
    int frames_en_juego = 0;  ///< frames alive with input open
    int pegar_antes = 0;
    double x_ancla = 0;
    int quieto = 0, max_quieto = 0;
    int pared = 0, max_pared = 0;
    int ultimo_estilo_atacante = -1;
};

// One threshold for three measures: pressed to a wall, staying put, and having lived long enough
// to be judged for never attacking. The summary heading in main spells out 300 by itself and has
// to follow any change here.
constexpr int frames_atasco = 300;

/// One bout; its numbers go into t.
void jugar(const Options& o, std::string sala, const std::string& texto_nivel, uint64_t seed, const fs::path& dir,
           Totales& t) {
    engine::GameConfig config;
    config.workdir = dir.string();
    config.seed = seed;
    // A new game for each bout, with its own seed, so no engine state carries over from the bout
    // before. Only the work directory is shared.
    engine::Game game(config, engine::Services{});
    preparar_juego(game);
    Globales& gl = globales(game);
    gl.cant_enemigos = o.fighters;
    // With level text, the level is prepared inside this game before it starts, and the room name
    // passed in gives way to the one reserved for level files.
    if (!texto_nivel.empty()) {
        std::string error;
        if (!preparar_nivel_archivo(game, texto_nivel, error)) {
            std::fprintf(stderr, "bot_bouts: %s\n", error.c_str());
            std::exit(2);
        }
        sala = sala_nivel_archivo;
    }

    // Keyed by instance id, so the record outlives the fighter and can still be counted after its
    // death.
    std::map<int64_t, Seguimiento> seg;
    // Remembers the attacker's style at the moment of the blow, found through the creator of
    // whatever struck. If that creator can't be found as a fighter, the style noted earlier stays.
    gl.al_recibir_golpe = [&](const personaje& v, double, const engine::Instance* de) {
        if (!de) return;
        Creador c;
        // The cast is needed because fields() isn't const; this visitor only reads the handle and
        // changes nothing.
        const_cast<engine::Instance*>(de)->fields(c);
        if (auto* a = game.room().get(engine::Ref<personaje>(c.h))) seg[v.id].ultimo_estilo_atacante = a->tipo_lucha;
    };
    gl.al_morir_personaje = [&](const personaje& m, const personaje* por) {
        t.muertes[causa_de(game, m)] += 1;
        if (estilo(m.tipo_lucha)) t.estilo[m.tipo_lucha].muertes += 1;
        // The killer named by the game comes first. Without one, a death by blow is credited to
        // the last style noted by the hit callback; other deaths give -1 and no kill is counted.
        int atacante = por ? por->tipo_lucha : m.causa_muerte == Muerte::golpe ? seg[m.id].ultimo_estilo_atacante : -1;
        if (estilo(atacante)) t.estilo[atacante].bajas += 1;
    };

    if (!game.start(sala)) {
        std::fprintf(stderr, "bot_bouts: no room '%s'\n", sala.c_str());
        std::exit(2);
    }
    int frames = 0, decidido = -1;
    bool armado = false;
    // 1200 frames is the tool's own limit. A bout that reaches it leaves `decidido` at -1 and is
    // counted as timed out.
    while (frames < 1200) {
        game.frame();
        ++frames;
        engine::Room& r = game.room();
        // The game marks the fighter in slot 0 as the player's with a 1; clearing it hands the
        // fighter to the AI. Looked at after every frame, so it also works if the fighter turns up
        // late.
        if (auto* p0 = r.get(gl.jugador[0]); p0 && p0->jugador == 1) p0->jugador = 0;
        r.each<personaje>([&](personaje& p) {
            Seguimiento& s = seg[p.id];
            if (!s.visto) {
                s.visto = true;
                s.x_ancla = p.x;
            }
            if (gl.jugabilidad == 1) ++s.frames_en_juego;
            // Counts only the change from 0 to 1, so an attack that holds `pegar` at 1 for many
            // frames is one attack.
            if (p.pegar == 1 && s.pegar_antes == 0) {
                s.ataco = true;
                if (estilo(p.tipo_lucha)) t.estilo[p.tipo_lucha].ataques += 1;
            }
            s.pegar_antes = p.pegar;
            if (estilo(p.tipo_lucha)) t.estilo[p.tipo_lucha].frames += 1;
            // Stillness is measured from an anchor, not from the last frame, so slow drifting ends
            // it too. With the anchor at 100, x = 124 still counts, while x = 125 resets the count
            // and becomes the new anchor. Height is ignored, so jumping on the spot is standing
            // still.
            if (std::fabs(p.x - s.x_ancla) <= 24) {
                ++s.quieto;
            } else {
                s.quieto = 0;
                s.x_ancla = p.x;
            }
            s.max_quieto = std::max(s.max_quieto, s.quieto);
            // Pressed means something blocks the fighter within 5 units to the left or right while
            // it stays near its anchor. Leaving the anchor breaks the press as well, so a press
            // never outlasts the stillness around it.
            bool contra_pared = s.quieto > 0 && (!r.place_free(p, p.x - 5, p.y) || !r.place_free(p, p.x + 5, p.y));
            s.pared = contra_pared ? s.pared + 1 : 0;
            s.max_pared = std::max(s.max_pared, s.pared);
        });
        // Until a fighter has been seen, an empty room means the bout hasn't begun, not that
        // everybody died.
        if (r.count<personaje>() > 0) armado = true;
        auto* c = r.first<contr_juego>();
        if (armado && c && c->contr_ganador_partida == 1) {
            // The match can end without a winner; that gives 0, which is counted below as timed
            // out, just like the frame limit. This is tested before the empty room, so a match
            // already closed isn't counted as nobody left.
            decidido = gl.ganador_partida ? 1 : 0;
            break;
        }
        if (armado && r.count<personaje>() == 0) {
            decidido = 2;
            break;
        }
    }
    t.bouts += 1;
    t.frames += frames;
    t.largos.push_back(frames);
    if (decidido == 1) {
        t.decididos += 1;
        int w = *gl.ganador_partida;
        if (w >= 0 && w < 4) t.victorias[w] += 1;
        if (auto* p = game.room().get(gl.jugador[w]); p && estilo(p->tipo_lucha)) t.estilo[p->tipo_lucha].victorias += 1;
    } else if (decidido == 2) {
        t.vacios += 1;
    } else {
        t.tiempo += 1;
    }
    bool alguno_sin_atacar = false, vivo_sin_atacar = false, atascado = false, quieto = false;
    for (auto& [id, s] : seg) {
        // The callbacks can create a record for a fighter the loop above never saw. It holds no
        // frames or attacks and would wrongly count as idle.
        if (!s.visto) continue;
        alguno_sin_atacar |= !s.ataco;
        t.luchadores += 1;
        // Fighters that died early are left out, since they had little chance to attack. The rest
        // are the base of the idle share.
        if (s.frames_en_juego >= frames_atasco) {
            t.luchadores_vivos += 1;
            t.vivos_sin_atacar += !s.ataco;
            vivo_sin_atacar |= !s.ataco;
        }
        atascado |= s.max_pared >= frames_atasco;
        quieto |= s.max_quieto >= frames_atasco;
        t.peor_pared = std::max(t.peor_pared, s.max_pared);
    }
    t.sin_atacar += alguno_sin_atacar;
    t.sin_atacar_vivo += vivo_sin_atacar;
    t.atascados += atascado;
    t.quietos += quieto;
    // The callbacks hold references to `seg`, which is declared after `game` and so destroyed
    // before it. Clearing them keeps the game's teardown from calling into a dead map.
    gl.al_recibir_golpe = nullptr;
    gl.al_morir_personaje = nullptr;
}

// An empty base gives 0 rather than a division by zero, as when a room had no deaths.
double pct(double a, double b) { return b > 0 ? 100.0 * a / b : 0; }

// Everything is added up except `peor_pared`, which is a maximum. The lengths are joined as a
// list, so that the mean of the total weighs every bout equally.
void sumar(Totales& a, const Totales& b) {
    a.bouts += b.bouts, a.decididos += b.decididos, a.tiempo += b.tiempo, a.vacios += b.vacios, a.frames += b.frames;
    a.largos.insert(a.largos.end(), b.largos.begin(), b.largos.end());
    for (int s = 0; s < 4; ++s) a.victorias[s] += b.victorias[s];
    a.sin_atacar += b.sin_atacar, a.sin_atacar_vivo += b.sin_atacar_vivo, a.luchadores += b.luchadores;
    a.luchadores_vivos += b.luchadores_vivos, a.vivos_sin_atacar += b.vivos_sin_atacar;
    a.atascados += b.atascados, a.quietos += b.quietos, a.peor_pared = std::max(a.peor_pared, b.peor_pared);
    for (int c = 0; c < causas; ++c) a.muertes[c] += b.muertes[c];
    for (int e = 0; e < estilos_cantidad; ++e) {
        a.estilo[e].frames += b.estilo[e].frames, a.estilo[e].ataques += b.estilo[e].ataques;
        a.estilo[e].muertes += b.estilo[e].muertes, a.estilo[e].bajas += b.estilo[e].bajas;
        a.estilo[e].victorias += b.estilo[e].victorias;
    }
}

/// One row of the summary: a room's bouts at a glance.
void fila(const std::string& sala, const Options& o, const Totales& t, double secs) {
    double media = 0;
    for (int v : t.largos) media += v;
    media /= std::max<size_t>(1, t.largos.size());
    std::string wins;
    for (int s = 0; s < o.fighters; ++s) wins += (s ? " " : "") + std::to_string(t.victorias[s]);
    long todas = 0;
    for (long m : t.muertes) todas += m;
    // The columns must match the heading printed by main. "Other" deaths are part of the base but
    // have no column, so the five shares can come to less than 100%. Fairness is worked out for
    // four fighters only; with fewer it shows 1.00.
    std::printf("| %s | %.0f%% | %.0f%% | %.0f | %s | %.2f | %.0f%% | %.0f%% | %.0f%% | %.0f%% | %.0f%% | %.0f%% | %.0f%% | %.1f |\n",
                sala.c_str(), pct(t.decididos, t.bouts), pct(t.tiempo, t.bouts), media, wins.c_str(),
                o.fighters == 4 ? bouts::chance_of_skew(bouts::slot_skew(t.victorias, o.fighters)) : 1.0, pct(t.vivos_sin_atacar, t.luchadores_vivos),
                pct(t.quietos, t.bouts), pct(t.muertes[golpe_cuerpo], todas), pct(t.muertes[proyectil], todas),
                pct(t.muertes[rayo], todas), pct(t.muertes[peligro], todas), pct(t.muertes[caida], todas),
                t.frames / secs / 1100.0);
    // Shows each row as soon as its room is done, even when the output goes to a pipe or a file.
    std::fflush(stdout);
}

/// The full tables of one room or level.
void tabla(const std::string& nombre, const Options& o, const Totales& t, double secs) {

    std::vector<int> l = t.largos;
    std::sort(l.begin(), l.end());
    double media = 0;
    for (int v : l) media += v;
    media /= std::max<size_t>(1, l.size());
    // Takes the sorted value at position q times the count, without interpolating: for 200 bouts
    // the median is index 100 and p90 index 180. The cap keeps q = 1 inside the list.
    auto at = [&](double q) { return l.empty() ? 0 : l[std::min(l.size() - 1, static_cast<size_t>(q * l.size()))]; };

    std::printf("%s, %d bouts of %d computer fighters, seeds %llu..%llu\n",
                nombre.c_str(), t.bouts, o.fighters,
                static_cast<unsigned long long>(o.seed), static_cast<unsigned long long>(o.seed + t.bouts - 1));
    std::printf("\n| measure | value |\n|---|---|\n");
    std::printf("| bout length, frames from entry (mean / median / p90 / max) | %.0f / %d / %d / %d |\n", media, at(0.5),
                at(0.9), l.empty() ? 0 : l.back());
    std::printf("| decided before the timer | %.1f%% (%d) |\n", pct(t.decididos, t.bouts), t.decididos);
    std::printf("| timer ran out | %.1f%% (%d) |\n", pct(t.tiempo, t.bouts), t.tiempo);
    std::printf("| nobody left | %.1f%% (%d) |\n", pct(t.vacios, t.bouts), t.vacios);
    double chi = bouts::slot_skew(t.victorias, o.fighters);
    std::string wins;
    for (int s = 0; s < o.fighters; ++s) wins += (s ? ", " : "") + std::to_string(t.victorias[s]);
    std::printf("| wins by slot 0..%d | %s |\n", o.fighters - 1, wins.c_str());
    // The p value assumes 3 degrees of freedom, which fits four slots only, so the row is left out
    // for fewer fighters.
    if (o.fighters == 4) std::printf("| slot fairness, chi-square (3 df) / p | %.2f / %.3f |\n", chi, bouts::chance_of_skew(chi));
    std::printf("| bouts where some fighter never attacked | %.1f%% (%d) |\n", pct(t.sin_atacar, t.bouts), t.sin_atacar);
    std::printf("| ... where one that lived %d frames past the countdown never attacked | %.1f%% (%d) |\n", frames_atasco,
                pct(t.sin_atacar_vivo, t.bouts), t.sin_atacar_vivo);
    std::printf("| fighters that lived %d frames past the countdown and never attacked | %.1f%% (%ld of %ld) |\n",
                frames_atasco, pct(t.vivos_sin_atacar, t.luchadores_vivos), t.vivos_sin_atacar, t.luchadores_vivos);
    std::printf("| bouts where some fighter stood pressed to a wall for %d frames | %.1f%% (%d); longest %d frames |\n",
                frames_atasco, pct(t.atascados, t.bouts), t.atascados, t.peor_pared);
    std::printf("| bouts where some fighter stayed within one cell for %d frames | %.1f%% (%d) |\n", frames_atasco,
                pct(t.quietos, t.bouts), t.quietos);
    long todas = 0;
    for (long m : t.muertes) todas += m;
    std::printf("\n| deaths by cause | count | share |\n|---|---|---|\n");
    for (int c = 0; c < causas; ++c)
        std::printf("| %s | %ld | %.1f%% |\n", nombre_causa[c], t.muertes[c], pct(t.muertes[c], todas));
    long frames_estilo = 0;
    for (const PorEstilo& e : t.estilo) frames_estilo += e.frames;
    std::printf("\n| style | time held | attacks | kills | deaths holding it | wins holding it |\n|---|---|---|---|---|---|\n");
    for (int s = 0; s < estilos_cantidad; ++s) {
        const PorEstilo& e = t.estilo[s];
        // Frames are counted after each update, so a style can have a kill and no frames; it is
        // dropped only when it has neither.
        if (e.frames == 0 && e.bajas == 0) continue;
        std::printf("| %d %s | %.1f%% | %ld | %ld | %ld | %ld |\n", s, std::string(estilo(s)->nombre_llano).c_str(),
                    pct(e.frames, frames_estilo), e.ataques, e.bajas, e.muertes, e.victorias);
    }
    // Bouts differ in length, so speed is also given in bouts of a fixed 1100 frames: 220000
    // frames in 2 seconds make 100 of them a second.
    std::printf("\nspeed: %.1f bouts/s on one core (%.0f frames/s, as %.1f full bouts of 1100 frames/s)\n",
                t.bouts / secs, t.frames / secs, t.frames / secs / 1100.0);
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<Options> parsed = parse(argc, argv);
    if (!parsed) {
        usage();
        return 2;
    }
    const Options& o = *parsed;
    std::string texto;
    if (!o.level.empty()) {
        std::string error;
        // The file is read once here; each bout then builds its level from the same text.
        auto t = leer_archivo_nivel(o.level, error);
        if (!t) {
            std::fprintf(stderr, "bot_bouts: %s\n", error.c_str());
            return 2;
        }
        texto = *t;
    }
    // The process id keeps runs going on at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("korbo-bots-" + std::to_string(::getpid()));
    fs::create_directories(dir);

    // `--room` and `--all` add up, so a room named by both is played twice and weighs double in
    // the total. A level file replaces the whole list; its path then serves only as the label.
    std::vector<std::string> salas = o.rooms;
    if (o.all)
        for (const std::string& s : salas_de_lucha()) salas.push_back(s);
    if (salas.empty()) salas.push_back("nivel1");
    if (!o.level.empty()) salas = {o.level};
    if (o.summary) {
        std::printf("%d bouts of %d computer fighters a room, seeds %llu..%llu\n\n", o.bouts, o.fighters,
                    static_cast<unsigned long long>(o.seed), static_cast<unsigned long long>(o.seed + o.bouts - 1));
        std::printf("| room | decided | timed out | mean length | wins by slot | fairness p | idle fighters | "
                    "standing 300 frames | strike | projectile | beam | hazard | fall | full bouts/s |\n"
                    "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    }
    Totales todo;
    double todo_secs = 0;
    for (const std::string& sala : salas) {
        Totales t;
        auto t0 = std::chrono::steady_clock::now();
        // Every room gets the same series of seeds, so rooms can be compared bout for bout, and a
        // single bout can be replayed with its seed and `--bouts 1`.
        for (int i = 0; i < o.bouts; ++i) jugar(o, o.level.empty() ? sala : "", texto, o.seed + static_cast<uint64_t>(i), dir, t);
        double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (o.summary) fila(sala, o, t, secs);
        else tabla((o.level.empty() ? "room " : "level ") + sala, o, t, secs);
        sumar(todo, t);
        todo_secs += secs;
    }
    // The total row appears only in the summary, and only when there is more than one room to add
    // up. Its speed uses the summed playing time of the rooms.
    if (o.summary && salas.size() > 1) fila("all", o, todo, todo_secs);
    fs::remove_all(dir);
    return 0;
}
