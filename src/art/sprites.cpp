// The sprite table: every sprite's name, frames, size, origin and box, and which drawing makes its frames.
#include <functional>

#include "art/arena_art.h"
#include "art/backgrounds.h"
#include "art/editor_art.h"
#include "art/community_art.h"
#include "art/fighter_art.h"
#include "art/hazard_art.h"
#include "art/menu_art.h"
#include "art/pickups_art.h"
#include "art/shop_art.h"
#include "art/ui_art.h"
#include "art/trap_art.h"
#include "art/weapons_art.h"

namespace art {

namespace {

// Pairs each sprite's description with the function that draws its frames, in one ordered table.
// build() fills it group by group, entries() keeps the result, and sprites() copies out the
// descriptions in the same order, so a position in the table is the sprite's id for sprite_id(),
// draw_sprite_frame() and the runtime's bank alike. Inserting or moving an entry shifts the ids
// after it. Building the table draws nothing: a stored function runs when draw_sprite_frame() asks
// for a frame.
struct Entry {
    SpriteInfo info;
    std::function<Canvas(int frame)> draw;
};

// Arguments run name, frame count, frame size, origin, then the box as left, top, right and bottom
// edges, not as a width and height. Origin and box are both measured in pixels from the frame's
// top left corner.
SpriteInfo info(std::string name, int frames, int w, int h, int ox, int oy, int l, int t, int r, int b) {
    return {std::move(name), frames, w, h, ox, oy, l, t, r, b};
}

/// A centred sprite whose box is its whole frame.
SpriteInfo centred(std::string name, int frames, int w, int h) {
    // The halves are integer divisions, so a 26 by 10 frame gets origin (13, 5) and an odd size
    // would round down.
    return info(std::move(name), frames, w, h, w / 2, h / 2, 0, 0, w, h);
}

// All strips of all families get the same origin and the same 30 by 84 box, so changing animation
// never changes a fighter's box. The box is centred on x 64, the skeleton's Body::cx, and its
// bottom at 106 lies just under the standing sole, 100.4 + 3.9 = 104.3. The origin comes from
// kFighterFrame and not from frame_w, so extra width in a wider frame extends to the right.
void add_fighter(std::vector<Entry>& out, const Family& f, const std::string& name, Anim a) {
    constexpr int s = kFighterFrame;
    // The family is captured by reference and used long after this call, so it must live as long
    // as the table; the animation is captured by value.
    out.push_back({info(name, frame_count(a), f.frame_w, s, s / 2, s / 2, 49, 22, 79, 106),
                   [&f, a](int frame) { return draw_fighter(f, a, frame); }});
}

// Adds five strips for any family, two more if it has strikes and three more if it has loosed
// poses. The names are the family name plus a suffix, and they are the keys for sprite_id(), so a
// change here must be matched wherever they are looked up.
void add_family(std::vector<Entry>& out, const Family& f) {
    add_fighter(out, f, f.name + "_corriendo", Anim::Run);
    add_fighter(out, f, f.name + "_parado", Anim::Idle);
    add_fighter(out, f, f.name + "_saltando", Anim::Jump);
    add_fighter(out, f, f.name + "_cayendo", Anim::Fall);
    // A family that attacks by gaze gets its own animation under the same suffix, so code that
    // picks the strip by name needs no special case.
    add_fighter(out, f, f.name + "_pegando", f.attack == Attack::Gaze ? Anim::Gaze : Anim::Aim);
    if (f.has_strikes) {
        // the flamethrower's two player strips drop the family's final s
        std::string base = f.name == "pers_lanzallamas" ? "pers_lanzallama" : f.name;
        // The shortened base serves these two strips alone: the flamethrower has
        // pers_lanzallama_pegando_parado here but pers_lanzallamas_pegando above.
        add_fighter(out, f, base + "_pegando_parado", Anim::Strike);
        add_fighter(out, f, base + "_pegando_saltando", Anim::AirStrike);
    }
    // The loosed strips mirror the three attack strips, standing for the same poses after the
    // shot: aiming, striking and striking in the air. They use the full family name, not base.
    if (f.has_loosed) {
        add_fighter(out, f, f.name + "_soltando", Anim::AimLoosed);
        add_fighter(out, f, f.name + "_soltando_parado", Anim::StrikeLoosed);
        add_fighter(out, f, f.name + "_soltando_saltando", Anim::AirStrikeLoosed);
    }
}

/// A strike shape in a frame of its own size, origin at its holder.
SpriteInfo shape_info(std::string name, int frames, int w, int h, int ox, int oy, Caja b) {
    // The Caja is relative to the holder, so the origin is added to turn it into frame
    // coordinates: with origin x 32, a left edge of -10 becomes 22.
    return info(std::move(name), frames, w, h, ox, oy, ox + b.l, oy + b.t, ox + b.r, oy + b.b);
}

void add_weapons(std::vector<Entry>& out) {
    // Being compile-time constants, s and its halves can be used inside the lambdas below without
    // a capture; the colours are captured by value, since the lambdas outlive this function.
    constexpr int s = kFighterFrame;
    const Color fist = rgb(0xff5a4a), blade = rgb(0x6ad0ff);
    // The fists' three reaches share one sprite; the volume's own shape follows its frame.
    Caja reach{alcance_golpe[0].l, alcance_golpe[2].t, alcance_golpe[1].r, alcance_golpe[0].b};
    // The shared box takes its left and bottom edges from reach 0, its right from reach 1 and its
    // top from reach 2. If the reaches change so that another one sticks out furthest, the edges
    // must be picked again. The frame indexes the reaches directly and stays within 0 to 2 because
    // draw_sprite_frame() wraps it.
    out.push_back({shape_info("mask_golpes", 3, s, s, s / 2, s / 2, reach),
                   [fist](int frame) { return draw_strike_shape(s, s, s / 2, s / 2, alcance_golpe[frame], fist); }});
    // The names are matched by position to the entries of alcance_golpe_apuntado, so both must
    // keep the same order.
    const char* aimed[4] = {"mask_pegando_abajo", "mask_pegando_medio", "mask_pegando_arriba", "mask_pegando_vertical"};
    for (int i = 0; i < 4; ++i)
        out.push_back({shape_info(aimed[i], 1, s, s, s / 2, s / 2, alcance_golpe_apuntado[i]),
                       [fist, i](int) { return draw_strike_shape(s, s, s / 2, s / 2, alcance_golpe_apuntado[i], fist); }});
    // Frame size and origin appear twice, once for the table and once for the drawing, and must
    // agree, or the picture would no longer lie where the box is.
    out.push_back({shape_info("contr_espada", 1, 64, 16, 32, 8, hoja_espada),
                   [blade](int) { return draw_strike_shape(64, 16, 32, 8, hoja_espada, blade); }});
    out.push_back({shape_info("contr_espada2", 1, 72, 20, 36, 10, hoja_espada2),
                   [blade](int) { return draw_strike_shape(72, 20, 36, 10, hoja_espada2, blade); }});
    // The origin is the middle of the left edge, so the flame reaches to the right of it; the box,
    // 14 to 42 in y, is centred on that height of 28.
    out.push_back({info("llama", 4, 120, 56, 0, 28, 6, 14, 110, 42), [](int frame) { return draw_flame(frame); }});
    struct P {
        const char* name;
        Proyectil kind;
        int w, h, l, t, r, b;
    };
    // Each row gives frame size, then box edges. The boxes are inset evenly on opposite sides,
    // which keeps them centred on the origin: the 16 by 8 bala has an 8 by 4 box from (4, 2) to
    // (12, 6).
    const P shots[] = {{"bala", Proyectil::Bala, 16, 8, 4, 2, 12, 6},
                       {"misil_arma", Proyectil::Misil, 34, 14, 4, 3, 30, 11},
                       {"daga", Proyectil::Daga, 28, 10, 4, 2, 24, 8},
                       {"flecha_arma", Proyectil::Flecha, 40, 10, 4, 3, 36, 7},
                       {"batarang", Proyectil::Batarang, 26, 26, 5, 5, 21, 21},
                       {"tela_arana", Proyectil::Tela, 28, 28, 6, 6, 22, 22},
                       {"misil_ironman", Proyectil::MisilCohete, 26, 12, 3, 3, 23, 9}};
    // The lambda copies the whole row, because the array is gone when the frame is drawn.
    for (const P& p : shots)
        out.push_back({info(p.name, 1, p.w, p.h, p.w / 2, p.h / 2, p.l, p.t, p.r, p.b),
                       [p](int) { return draw_projectile(p.kind, p.w, p.h); }});
    out.push_back({centred("anillo", 1, 96, 96), [](int) { return draw_ring(); }});
}

/// A sprite with one frame per background theme.
void themed(std::vector<Entry>& out, SpriteInfo i, std::function<Canvas(int fondo)> draw) {
    // Replaces whatever frame count the caller gave, so the 1 passed by the calls below has no
    // effect.
    i.frames = kThemes;
    // Frames count from 0 but themes from 1, so frame 0 draws fondo 1 and the last frame draws
    // fondo kThemes.
    out.push_back({std::move(i), [draw](int frame) { return draw(frame + 1); }});
}

void add_hazards(std::vector<Entry>& out) {
    // scenery, the box and the breakables
    themed(out, info("arbol_chico", 1, 48, 96, 0, 48, 0, 0, 48, 96), draw_small_tree);
    // The origin is the top left of a 48-pixel cell at the foot of the tree: 144 - 96 leaves 48
    // below it, and 24 pixels of crown overhang on each side of the 96-pixel frame. The small tree
    // follows the same rule without an overhang.
    themed(out, info("arbol_grande", 1, 96, 144, 24, 96, 0, 0, 96, 144), draw_big_tree);
    out.push_back({info("cajas", 1, kCell, kCell, 0, 0, 0, 0, kCell, kCell), [](int) { return draw_crate(); }});
    themed(out, info("bloque_romper_armas", 1, kCell, kCell, 0, 0, 0, 0, kCell, kCell), draw_breakable);
    out.push_back({info("grietas", 1, kCell, kCell, 0, 0, 0, 0, kCell, kCell), [](int) { return draw_cracks(); }});
    themed(out, info("bloque_romper", 1, kCell, kCell, 0, 0, 0, 0, kCell, kCell), draw_crumbling);
    // the debris: each piece's origin is the corner of the block it was part of
    struct Piece {
        // x0 and y0 say where the piece is cut from the block, w and h how large it is, and ox and
        // oy are its origin within its own frame.
        const char* name;
        bool crumbling;
        int x0, y0, w, h, ox, oy;
    };
    // The first four pieces are 24-pixel quarters of a 48-pixel block; the other three are
    // full-height strips of 20, 8 and 20 pixels. The right strip's origin at x 20 is block x 28 +
    // 20 = 48, the top right corner. The centre strip touches no corner and uses its own top left.
    for (const Piece& p : {Piece{"bloque_romper_part_arriba_izq", false, 0, 0, 24, 24, 0, 0},
                           Piece{"bloque_romper_part_arriba_der", false, 24, 0, 24, 24, 24, 0},
                           Piece{"bloque_romper_part_abajo_izq", false, 0, 24, 24, 24, 0, 24},
                           Piece{"bloque_romper_part_abajo_der", false, 24, 24, 24, 24, 24, 24},
                           Piece{"bloque_romper2_part_izq", true, 0, 0, 20, 48, 0, 0},
                           Piece{"bloque_romper2_part_centro", true, 20, 0, 8, 48, 0, 0},
                           Piece{"bloque_romper2_part_der", true, 28, 0, 20, 48, 20, 0}})
        themed(out, info(p.name, 1, p.w, p.h, p.ox, p.oy, 0, 0, p.w, p.h),
               [p](int fondo) { return draw_block_piece(p.crumbling, fondo, p.x0, p.y0, p.w, p.h); });
    // lasers: boxes where their bodies are
    themed(out, info("laser_fijo", 1, kCell, kCell, 0, 0, 10, 24, 38, 48), draw_laser_emitter);
    out.push_back({centred("contr_laser", 1, 6, 6), [](int) { return draw_beam_end(); }});
    out.push_back({centred("chispa", 1, 64, 64), [](int) { return draw_spark(); }});
    // Unlike the fixed emitter, whose origin is the cell's corner, this one has its origin at (24,
    // 24), with the box reaching 14 pixels from it in each direction.
    themed(out, info("laser_mov", 1, kCell, kCell, 24, 24, 10, 10, 38, 38), draw_laser_head);
    themed(out, info("bloque_laser", 1, kCell, kCell, 0, 0, 0, 0, kCell, kCell), draw_laser_base);
    // fire
    themed(out, info("trampa_fuego", 1, kCell, kCell, 0, 0, 0, 24, 48, 48), draw_fire_trap);
    // One constant feeds both the table's frame count and the drawing, so the animation is spread
    // over exactly the frames that exist.
    constexpr int llama_frames = 8;
    // The origin sits 4 pixels inside the left edge at half height, and the box begins 4 pixels to
    // the right of it. The flame below follows the same layout in a longer, flatter frame.
    out.push_back({info("llama_obstaculo", llama_frames, 100, 44, 4, 22, 8, 8, 96, 36),
                   [](int f) { return draw_flame(false, f, llama_frames); }});
    out.push_back({info("llama_arma", llama_frames, 112, 36, 4, 18, 8, 7, 108, 29),
                   [](int f) { return draw_flame(true, f, llama_frames); }});
    // explosives
    themed(out, info("explosivos", 1, kCell, kCell, 0, 0, 0, 36, 48, 48), draw_barrel);
    out.push_back({info("bloque_explosivos", 1, kCell, kCell, 0, 0, 0, 0, kCell, kCell),
                   [](int) { return draw_explosive_block(); }});
    constexpr int explosion_frames = 20;
    out.push_back({centred("explosion", explosion_frames, 160, 160),
                   [](int f) { return draw_explosion(f, explosion_frames); }});
    // the death burst
    out.push_back({centred("particulas", 5, 20, 20), [](int f) { return draw_body_piece(0, f); }});
    // Piece set 0 is particulas above; sets 1 to 11 take their number into the name, so the bound
    // must match what draw_body_piece() can draw. k is captured by value because it changes with
    // each turn of the loop.
    for (int k = 1; k <= 11; ++k)
        out.push_back({centred("particula_skin" + std::to_string(k), 5, 20, 20),
                       [k](int f) { return draw_body_piece(k, f); }});
    out.push_back({centred("part_sangre", 1, 12, 12), [](int) { return draw_blood_drop(); }});
}

/// Turrets and their shots, the balls, the falling trap, blades, saws and the rail.
void add_traps(std::vector<Entry>& out) {
    // The guns turn on their pivot; their box is the housing over the base, which their shots leave.
    for (auto [name, gun] : {std::pair{"arma_disparo", Gun::Pistol}, std::pair{"arma_disparo2", Gun::Rapid},
                             std::pair{"arma_misil", Gun::Missile}, std::pair{"arma_lanzallamas", Gun::Flame}})
        themed(out, info(name, 1, kGunW, kGunH, kGunPivotX, kGunH / 2, kGunPivotX - 18, kGunH / 2 - 18,
                            kGunPivotX + 18, kGunH / 2 + 18),
                  [gun = gun](int fondo) { return draw_gun(gun, fondo); });
    themed(out, centred("base_torreta", 1, 48, 48), draw_turret_mount);
    // The crossbow's frames are already taken by its animation, so the theme goes into the name
    // instead: one sprite per theme, ballesta1 upwards, where the guns have one frame per theme.
    // The box is a 36-pixel square around the pivot.
    for (int fondo = 1; fondo <= kThemes; ++fondo)
        out.push_back({info("ballesta" + std::to_string(fondo), kBowFrames, kBowW, kBowH, kBowPivotX, kBowH / 2,
                            kBowPivotX - 18, kBowH / 2 - 18, kBowPivotX + 18, kBowH / 2 + 18),
                       [fondo](int frame) { return draw_crossbow(fondo, frame); }});
    out.push_back({centred("bala_normal", 1, 26, 10), [](int) { return draw_turret_bullet(); }});
    out.push_back({centred("flecha", 1, 44, 10), [](int) { return draw_arrow(); }});
    out.push_back({centred("misil", kMissileFrames, 40, 16), [](int f) { return draw_missile(f); }});
    out.push_back({centred("pelota", 1, kBigBall, kBigBall), [](int) { return draw_spiked_ball(); }});
    // Shares its size with the spiked ball above, which goes by the plainer name pelota; the two
    // differ in their drawing.
    out.push_back({centred("pelota_grande", 1, kBigBall, kBigBall), [](int) { return draw_boulder(); }});
    out.push_back({centred("pelota_chica", 1, kSmallBall, kSmallBall), [](int) { return draw_small_ball(); }});
    themed(out, info("trampa_cae", 1, kCell, kCell, 0, 0, 0, 0, kCell, kCell), draw_falling_trap);
    // Blades and saws: boxes inside their discs, so that a turned box stays near the disc.
    themed(out, info("cuchilla", 1, kBlade, kBlade, kBlade / 2, kBlade / 2, 6, 6, kBlade - 6, kBlade - 6), draw_blade);
    themed(out, info("cuchilla2", 1, kBlade2W, kBlade2H, kBlade2W / 2, kBlade2H / 2, 2, 4, kBlade2W - 2, kBlade2H - 4),
              draw_long_blade);
    // themed() passes the theme alone, so a lambda supplies the size that draw_saw() also needs.
    // The same drawing serves both saws.
    themed(out, info("cierra", 1, kSaw, kSaw, kSaw / 2, kSaw / 2, 4, 4, kSaw - 4, kSaw - 4),
              [](int fondo) { return draw_saw(fondo, kSaw); });
    // The inset of 12 on each side makes the box 24 pixels smaller than the disc's frame, against
    // 8 for the saw above.
    themed(out, info("cierra2", 1, kRailSaw, kRailSaw, kRailSaw / 2, kRailSaw / 2, 12, 12, kRailSaw - 12, kRailSaw - 12),
              [](int fondo) { return draw_saw(fondo, kRailSaw); });
    themed(out, centred("tubo_cierra_chica", 1, kRailW, kRailH), draw_rail);
}

// The slot list and the editor's controls. The palette's four pictures show the pieces in their own
// sprites, drawn for them: they look as the pieces do.
void add_editor(std::vector<Entry>& out) {
    out.push_back({centred("reproducir_nivel", 1, 72, 72), [](int) { return draw_slot_play(); }});
    out.push_back({centred("eliminar_nivel", 1, 72, 72), [](int) { return draw_slot_delete(); }});
    out.push_back({centred("niveles_editor", 1, 360, 80), [](int) { return draw_slot_plate(); }});
    out.push_back({centred("titl_level_editor", 1, 760, 130), [](int) { return draw_editor_ribbon(); }});
    out.push_back({centred("volver_editor", 1, 80, 80), [](int) { return draw_back_button(); }});
    out.push_back({centred("cambiar_opciones", 1, 96, 56), [](int) { return draw_show_controls(); }});
    out.push_back({centred("guardar", 1, 72, 72), [](int) { return draw_save_button(); }});
    out.push_back({centred("borrar_obj", 1, 80, 80), [](int) { return draw_delete_toggle(); }});
    out.push_back({centred("pasar_opcion_izq", 1, 56, 120), [](int) { return draw_palette_arrow(-1); }});
    out.push_back({centred("pasar_opcion_der", 1, 56, 120), [](int) { return draw_palette_arrow(1); }});
    out.push_back({centred("achicar", 1, 80, 80), [](int) { return draw_zoom_button(-1); }});
    out.push_back({centred("agrandar", 1, 80, 80), [](int) { return draw_zoom_button(1); }});
    out.push_back({centred("palanca_mov_cam", 2, 200, 170), [](int frame) { return draw_camera_pad(frame); }});
    out.push_back({centred("deshacer", 1, 72, 72), [](int) { return draw_history_button(-1); }});
    out.push_back({centred("rehacer", 1, 72, 72), [](int) { return draw_history_button(1); }});
    out.push_back({centred("repr_editor", 1, 72, 72), [](int) { return draw_test_button(); }});
    out.push_back({centred("stop_editor", 1, 96, 96), [](int) { return draw_stop_button(); }});
    out.push_back({centred("cambiar_fondo", 1, 72, 72), [](int) { return draw_background_button(); }});
    out.push_back({centred("comprobar_nivel", 1, 72, 72), [](int) { return draw_check_button(); }});
    out.push_back({centred("tutorial_boton", 1, 72, 72), [](int) { return draw_tutorial_button(); }});
    out.push_back({centred("tutorial_ok", 1, 120, 120), [](int) { return draw_tutorial_ok(); }});
    out.push_back({centred("tutorial_finish", 1, 120, 120), [](int) { return draw_tutorial_finish(); }});
    out.push_back({centred("tutorial_flecha_abajo", 1, 72, 96), [](int) { return draw_tutorial_arrow(1); }});
    out.push_back({centred("tutorial_flecha_arriba", 1, 72, 96), [](int) { return draw_tutorial_arrow(-1); }});
    out.push_back({centred("tutorial_mano", 1, 96, 96), [](int) { return draw_tutorial_hand(); }});
    for (int n = 1; n <= 4; ++n)
        out.push_back({centred("cambiar_fondo" + std::to_string(n), 1, 400, 240),
                       [n](int) { return draw_background_preview(n); }});
    const char* listas[4] = {"lista1_objetos", "lista2_objetos", "lista3_objetos", "lista4_objetos"};
    for (int row = 0; row < 4; ++row)
        out.push_back({centred(listas[row], 14, 68, 68), [row](int frame) { return draw_palette_frame(row, frame); }});
}

void add_community(std::vector<Entry>& out) {
    out.push_back({centred("titl_comunity", 1, 620, 110), [](int) { return draw_community_ribbon(); }});
    out.push_back({centred("niveles_nuevos", 1, 200, 60), [](int) { return draw_list_tab(0); }});
    out.push_back({centred("niveles_mejores", 1, 200, 60), [](int) { return draw_list_tab(1); }});
    out.push_back({centred("niveles_mas_jugados", 1, 280, 60), [](int) { return draw_list_tab(2); }});
    out.push_back({centred("busqueda", 1, 360, 60), [](int) { return draw_search_field(); }});
    out.push_back({centred("buscar", 1, 80, 64), [](int) { return draw_search_button(); }});
    out.push_back({centred("pasar_pag_izq", 1, 64, 64), [](int) { return draw_page_arrow(-1); }});
    out.push_back({centred("pasar_pag_der", 1, 64, 64), [](int) { return draw_page_arrow(1); }});
    out.push_back({centred("barra_niveles", 1, 1180, 42), [](int) { return draw_level_row(); }});
    out.push_back({centred("estrella_puntuar", 1, 96, 96), [](int) { return draw_rating_star(); }});
    out.push_back({centred("boton_reiniciar", 1, 104, 104), [](int) { return draw_restart_button(); }});
    out.push_back({centred("boton_volver_menu", 1, 104, 104), [](int) { return draw_to_browser_button(); }});
    out.push_back({centred("compartir_nivel", 1, 64, 64), [](int) { return draw_share_button(64); }});
    out.push_back({centred("compartir_editor", 1, 80, 80), [](int) { return draw_share_button(80); }});
}

/// The customisation screen: its title band, the colour swatches, the arrows, the unlock button, the
/// badges, and the twelve skin previews, each the fighter family of its skin's style, twice its size.
void add_shop(std::vector<Entry>& out) {
    out.push_back({centred("titl_select_a_skins", 1, 760, 130), [](int) { return draw_skins_ribbon(); }});
    for (int n = 1; n <= 4; ++n)
        out.push_back({centred("color_pers" + std::to_string(n), 1, 88, 88), [n](int) { return draw_colour_swatch(n); }});
    out.push_back({centred("cambiar_skin_izq", 1, 100, 132), [](int) { return draw_skin_arrow(-1); }});
    out.push_back({centred("cambiar_skin_der", 1, 100, 132), [](int) { return draw_skin_arrow(1); }});
    out.push_back({centred("boton_desbloquear", 1, 260, 96), [](int) { return draw_unlock_button(); }});
    out.push_back({centred("desbloqueado", 1, 96, 96), [](int) { return draw_skin_badge(true); }});
    out.push_back({centred("bloqueado", 1, 96, 96), [](int) { return draw_skin_badge(false); }});
    out.push_back({centred("podio_skin", 1, 260, 70), [](int) { return draw_skin_podium(); }});
    // The style each skin slot starts the player in, whose family (families() is in style order) it
    // shows. The game's style table names the slot of each style; the art sits below it and keeps
    // this copy, which the shop's tests hold to that table.
    static constexpr int estilos[12] = {0, 16, 17, 11, 13, 14, 12, 20, 15, 18, 21, 19};
    const int side = static_cast<int>(kFighterFrame * kSkinPreviewScale);
    for (int n = 1; n <= 12; ++n) {
        const Family* f = &families()[static_cast<size_t>(estilos[n - 1])];
        // skin 9's picture has a name of its own: icono_skin9 is the pickup that gives the red beam
        std::string name = n == 9 ? "icono_skins9" : "icono_skin" + std::to_string(n);
        SpriteInfo i = info(std::move(name), kSkinPreviewFrames, side, side, side / 2, side / 2,
                            static_cast<int>(49 * kSkinPreviewScale), static_cast<int>(22 * kSkinPreviewScale),
                            static_cast<int>(79 * kSkinPreviewScale), static_cast<int>(106 * kSkinPreviewScale));
        out.push_back({i, [f](int frame) { return draw_skin_preview(*f, frame); }});
    }
}

std::vector<Entry> build() {
    std::vector<Entry> out;
    for (const Family& f : families()) add_family(out, f);
    for (BlockKind k : {BlockKind::Normal, BlockKind::Normal2, BlockKind::Spike, BlockKind::Spike2})
        out.push_back({info(block_name(k), kThemes, kCell, kCell, 0, 0, 0, 0, kCell, kCell),
                       [k](int frame) { return draw_block(k, frame + 1); }});
    add_hazards(out);
    out.push_back({info("fondo", kThemes, kViewW, kViewH, 0, 0, 0, 0, kViewW, kViewH),
                   [](int frame) { return draw_background(frame + 1); }});
    out.push_back({centred("palanca_mov", 2, 200, 200), [](int frame) { return draw_move_pad(frame); }});
    out.push_back({centred("palanca_golpes", 1, 180, 180), [](int) { return draw_attack_button(); }});
    out.push_back({centred("boton_volver", 1, 80, 80), [](int) { return draw_back_button(); }});
    out.push_back({centred("corona", 1, 48, 36), [](int) { return draw_crown(); }});
    out.push_back({info("contr_pos_jugadores", 1, 48, 48, 24, 0, 0, 0, 48, 48), [](int) { return draw_spawn_marker(); }});
    out.push_back({centred("moneda", 1, 32, 32), [](int) { return draw_coin(); }});
    // the dropped items; the coin above is one of them
    for (int i = 0; i < kPickups; ++i)
        out.push_back({centred(std::string(pickup_name(i)), 1, kPickupSize, kPickupSize),
                       [i](int) { return draw_pickup(i); }});
    // the title, the menus and the weather
    out.push_back({info("portada", 1, 1280, 720, 0, 0, 0, 0, 1280, 720), [](int) { return draw_title_art(); }});
    out.push_back({centred("logo", 1, 640, 240), [](int) { return draw_logo(); }});
    out.push_back({centred("barra_nombre", 1, 380, 70), [](int) { return draw_name_bar(); }});
    out.push_back({centred("jugador_izq", 1, 72, 72), [](int) { return draw_count_arrow(-1); }});
    out.push_back({centred("jugador_der", 1, 72, 72), [](int) { return draw_count_arrow(1); }});
    out.push_back({centred("fav", 1, 104, 104), [](int) { return draw_fav(); }});
    out.push_back({centred("promocion_juego", 2, 108, 108), [](int frame) { return draw_more_games(frame); }});
    out.push_back({centred("promocion_juego2", 1, 880, 500), [](int) { return draw_promo_card(); }});
    out.push_back({centred("sacar_publicidad", 1, 68, 68), [](int) { return draw_close_button(); }});
    out.push_back({centred("disponible_portada", 1, 260, 120), [](int) { return draw_promo_badge(); }});
    out.push_back({centred("titl_select_a_modo", 1, 760, 130), [](int) { return draw_mode_ribbon(); }});
    for (const char* door : {"play", "skins", "classic", "shared", "editor"})
        out.push_back({centred(door, 1, 96, 144), [door](int) { return draw_door(door); }});
    for (const char* b : {"clasico", "normal", "random", "editor_nivel", "comunidad", "cambiar_color_pers"})
        out.push_back({centred(b, 1, 300, 100), [b](int) { return draw_menu_button(b); }});
    out.push_back({centred("contr_star_end", 1, 96, 144), [](int) { return draw_trigger_box(); }});
    out.push_back({centred("gota", 1, 4, 24), [](int) { return draw_rain_drop(); }});
    out.push_back({centred("copo", 1, 8, 8), [](int) { return draw_snow_flake(); }});
    add_community(out);
    add_weapons(out);
    add_traps(out);
    add_editor(out);
    // last: only the customisation screen shows them, and their big frames take the longest to make
    add_shop(out);
    return out;
}

const std::vector<Entry>& entries() {
    // Built on first use and never changed afterwards, so references into it hold for the rest of
    // the program.
    static const std::vector<Entry> table = build();
    return table;
}

}  // namespace

const std::vector<SpriteInfo>& sprites() {
    static const std::vector<SpriteInfo> table = [] {
        std::vector<SpriteInfo> v;
        // Copies the descriptions in table order, which is what makes an index valid in both
        // tables.
        for (const Entry& e : entries()) v.push_back(e.info);
        return v;
    }();
    return table;
}

// Returns the first exact match, so a second sprite of the same name could never be found and
// names must be unique. A missing name gives -1, which draw_sprite_frame() answers with an empty
// Image.
int sprite_id(std::string_view name) {
    const auto& t = sprites();
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].name == name) return static_cast<int>(i);
    return -1;
}

Image draw_sprite_frame(int sprite, int frame) {
    const auto& t = entries();
    if (sprite < 0 || sprite >= static_cast<int>(t.size())) return {};
    const Entry& e = t[sprite];
    int n = e.info.frames;
    // The double remainder wraps any frame number into 0 to n - 1, negative ones included: with n
    // = 4, frame 9 becomes 1 and frame -1 becomes 3. It needs n to be at least 1. The frame is
    // drawn afresh at each call, then converted from premultiplied floats.
    return e.draw(((frame % n) + n) % n).to_image();
}

}  // namespace art
