// The table of entity kinds and the game's hooks into the runtime.
#include "game/korbo.h"

#include "arena/balas_torreta.h"
#include "arena/bloques.h"
#include "arena/cajas.h"
#include "arena/cuchillas.h"
#include "arena/explosivos.h"
#include "arena/fuego.h"
#include "arena/laser.h"
#include "arena/pelotas.h"
#include "arena/romper.h"
#include "arena/torretas.h"
#include "arena/trampa_cae.h"
#include "community/botones_comunidad.h"
#include "community/compartir.h"
#include "community/contr_comunidad.h"
#include "community/contr_nivel_comunidad.h"
#include "community/puntuar.h"
#include "art/sprite_bank.h"
#include "editor/comprobar_nivel.h"
#include "editor/contr_editor.h"
#include "editor/contr_editor2.h"
#include "editor/controles_editor.h"
#include "editor/tutorial.h"
#include "custom/botones_skin.h"
#include "custom/contr_sel_color.h"
#include "custom/skin.h"
#include "engine/game.h"
#include "fighters/controles.h"
#include "fighters/particulas.h"
#include "fighters/personaje.h"
#include "game/arranque.h"
#include "game/tabla_tipos.h"
#include "match/clima.h"
#include "match/contr_juego.h"
#include "match/contr_pos_jugadores.h"
#include "match/contr_star_end.h"
#include "shell/barra_nombre.h"
#include "shell/botones_menu.h"
#include "shell/contr_comienzo.h"
#include "shell/contr_menu2.h"
#include "shell/dibujos.h"
#include "shell/flechas_jugadores.h"
#include "shell/personaje_muestra.h"
#include "shell/promocion.h"
#include "shell/puertas.h"
#include "state/globales.h"
#include "weapons/tabla_estilos.h"
#include "weapons/contr_espada.h"
#include "weapons/contr_laser_arma.h"
#include "weapons/efecto_anillo.h"
#include "weapons/llama.h"
#include "weapons/mask_golpes.h"
#include "weapons/proyectiles.h"
#include "ui/boton_volver.h"
#include "weapons/objetos.h"

void registrar_tipos(engine::KindRegistry& k) {
    TablaTipos t(k);
    // arena pieces
    t.add<bloque_normal>();
    t.add<bloque_normal2>();
    t.add<bloque_pinche>();
    t.add<pinche2>();
    t.add<arbol_chico>();
    t.add<arbol_grande>();
    t.add<cajas>();
    t.add<bloque_romper_armas>();
    t.add<bloque_romper>();
    t.add<bloque_romper_part_arriba_izq>();
    t.add<bloque_romper_part_arriba_der>();
    t.add<bloque_romper_part_abajo_izq>();
    t.add<bloque_romper_part_abajo_der>();
    t.add<bloque_romper2_part_izq>();
    t.add<bloque_romper2_part_centro>();
    t.add<bloque_romper2_part_der>();
    // lasers, fire and explosives
    t.add<laser_fijo>();
    t.add<contr_laser_fijo>();
    t.add<laser_mov>();
    t.add<bloque_laser>();
    t.add<contr_laser_mov>();
    t.add<trampa_fuego>();
    t.add<llama_obstaculo>();
    t.add<llama_arma>();
    t.add<explosivos>();
    t.add<bloque_explosivos>();
    t.add<explosion>();
    // turrets and their shots
    t.add<arma_disparo>();
    t.add<arma_disparo2>();
    t.add<ballesta>();
    t.add<arma_misil>();
    t.add<arma_lanzallamas>();
    t.add<bala_normal>();
    t.add<flecha>();
    t.add<misil>();
    // moving hazards
    t.add<pelota_gigante_izq>();
    t.add<pelota_grande_der>();
    t.add<pelota_chica>();
    t.add<trampa_cae>();
    t.add<cuchilla>();
    t.add<cuchilla2>();
    t.add<cierra>();
    t.add<cierra2>();
    t.add<contr_pos_jugadores>();
    // fighters, their death burst and their controls
    t.add<personaje>([](personaje& p) { p.estilos = &tabla_estilos; });
    t.add<particulas>();
    t.add<part_sangre>();
    t.add<palanca_mov>();
    t.add<palanca_golpes>();
    // what the weapons strike, shoot and burn with
    t.add<mask_golpes>();
    t.add<contr_espada>();
    t.add<contr_espada2>();
    t.add<llama>();
    t.add<bala>();
    t.add<misil_arma>();
    t.add<daga>();
    t.add<flecha_arma>();
    t.add<batarang>();
    t.add<tela_arana>();
    t.add<misil_ironman>();
    t.add<contr_laser_arma>();
    t.add<efecto_anillo>();
    // the items that fall into a bout
    t.add<cuchillo>();
    t.add<arma>();
    t.add<metralleta>();
    t.add<lanzallamas>();
    t.add<escopeta>();
    t.add<espada>();
    t.add<magnum>();
    t.add<ametralladora>();
    t.add<lanzamisil>();
    t.add<lanzalaser>();
    t.add<machete_skin1>();
    t.add<daga_skin2>();
    t.add<flechas_skin3>();
    t.add<espada_skin4>();
    t.add<bola_skin5>();
    t.add<bola_skin6>();
    t.add<guantes_skin7>();
    t.add<bola_skin8>();
    t.add<icono_skin9>();
    t.add<espada_skin10>();
    t.add<casco_skin11>();
    t.add<bola_vida>();
    t.add<bola_velocidad>();
    t.add<moneda>();
    // controllers and buttons
    t.add<contr_juego>();
    t.add<boton_volver>();
    t.add<contr_star_end>();
    t.add<clima>();
    // the title
    t.add<contr_comienzo>();
    t.add<portada>();
    t.add<logo>();
    t.add<barra_nombre>();
    t.add<jugador_izq>();
    t.add<jugador_der>();
    t.add<fav>();
    t.add<promocion_juego>();
    t.add<promocion_juego2>();
    t.add<sacar_publicidad>();
    t.add<disponible_portada>();
    // the hub's doors and the menus
    t.add<play>();
    t.add<skins>();
    t.add<classic>();
    t.add<shared>();
    t.add<editor>();
    t.add<contr_menu2>();
    t.add<clasico>();
    t.add<normal>();
    t.add<boton_random>();
    t.add<editor_nivel>();
    t.add<comunidad>();
    t.add<cambiar_color_pers>();
    t.add<personaje_muestra>();
    // the editor: its slot list, its room and its controls
    t.add<contr_editor>();
    t.add<reproducir_nivel>();
    t.add<eliminar_nivel>();
    t.add<niveles_editor>();
    t.add<contr_editor2>();
    t.add<volver_editor>();
    t.add<deshacer>();
    t.add<rehacer>();
    t.add<cambiar_opciones>();
    t.add<guardar>();
    t.add<borrar_obj>();
    t.add<pasar_opcion_izq>();
    t.add<pasar_opcion_der>();
    t.add<sel_objetos>();
    t.add<achicar>();
    t.add<agrandar>();
    t.add<palanca_mov_cam>();
    t.add<sombra_editor>();
    t.add<repr_editor>();
    t.add<cambiar_fondo>();
    t.add<stop_editor>();
    t.add<cambiar_fondo1>();
    t.add<cambiar_fondo2>();
    t.add<cambiar_fondo3>();
    t.add<cambiar_fondo4>();
    t.add<comprobar_nivel>();
    t.add<tutorial_editor>();
    t.add<tutorial_boton>();
    t.add<tutorial_ok>();
    // the community: the browser and the shared level
    t.add<contr_comunidad>();
    t.add<barra_niveles>();
    t.add<niveles_nuevos>();
    t.add<niveles_mejores>();
    t.add<niveles_mas_jugados>();
    t.add<busqueda>();
    t.add<buscar>();
    t.add<pasar_pag_izq>();
    t.add<pasar_pag_der>();
    t.add<contr_nivel_comunidad>();
    t.add<estrella_puntuar1>();
    t.add<estrella_puntuar2>();
    t.add<estrella_puntuar3>();
    t.add<estrella_puntuar4>();
    t.add<estrella_puntuar5>();
    t.add<boton_reiniciar>();
    t.add<boton_volver_menu>();
    t.add<compartir_nivel>();
    t.add<compartir_editor>();
    // the customisation screen
    t.add<contr_sel_color>();
    t.add<skin>();
    t.add<color_pers1>();
    t.add<color_pers2>();
    t.add<color_pers3>();
    t.add<color_pers4>();
    t.add<cambiar_skin_izq>();
    t.add<cambiar_skin_der>();
    t.add<boton_desbloquear>();
}

namespace {

// The room's background theme fills the view behind everything.
void dibujar_fondo(engine::Game& g, engine::Canvas& c) {
    // A negative index means the bank has no such sprite, and then nothing is drawn. Themes count
    // from 1 and frames from 0, so theme 1, the start-up value, shows frame 0. The scale stretches
    // a 1280 by 720 picture over the view: a view 640 wide gives 0.5 across.
    int fondo = g.sprites.find("fondo");
    const engine::Room::View& v = g.room().view;
    if (fondo >= 0) c.sprite(fondo, globales(g).fondo - 1, v.x, v.y, v.w / 1280.0, v.h / 720.0, 0, engine::c_white, 1);
}

}  // namespace

// Goes through the variant below, so a game with a caller's table is set up by the same steps as
// the real one.
void preparar_juego(engine::Game& game) { preparar_juego_con_tipos(game, registrar_tipos); }

void preparar_juego_con_tipos(engine::Game& game, const std::function<void(engine::KindRegistry&)>& tipos) {
    // The start-up sequence fills this object rather than creating it, so it must be in place
    // before that hook runs.
    game.set_state(std::make_unique<Globales>());
    art::fill_sprite_bank(game.sprites);
    game.on_draw_background = dibujar_fondo;
    // The only step that varies between callers.
    tipos(game.kinds());
    // Only stored here: the settings are still unread when this function returns.
    game.on_game_start = arranque;
    // The hook refers to the game that holds it, so that object must stay at the same address
    // while the hook is in use.
    game.on_input = [&game](engine::InputState& in) { controles_de_escritorio(game, in); };
}

// Call it once, after preparar_juego: that function assigns the input hook outright and would
// discard this wrapper, and a second call would wrap the wrapper and handle the digit keys twice
// for each input.
void activar_modo_dev(engine::Game& game) {
    // Copied before the hook is replaced and captured by value; a wrapper that looked the hook up
    // in the game when called would find itself and never end.
    auto antes = game.on_input;
    game.on_input = [&game, antes](engine::InputState& in) {
        if (antes) antes(in);
        teclas_de_estilo_dev(game, in);
    };
}
