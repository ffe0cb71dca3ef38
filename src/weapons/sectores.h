// The computer's aim: the seven sectors of the direction to its target, and where each style's
// volume, blade, flame, shot or beam goes in each of them.
#pragma once

#include <array>
#include <optional>

/// The seven aim sectors, in the order of the tables below.
enum class Sector : int { abajo_der, der, arriba_der, arriba, arriba_izq, izq, abajo_izq };
inline constexpr int sectores_cantidad = 7;

/// The four aimed fist shapes (sprites `mask_pegando_*`).
enum class FormaPuno : int { abajo, medio, arriba, vertical };

struct DatosSector {
    double angulo;    ///< the aim angle, degrees
    int mirada;       ///< the facing it sets: 1 right, -1 left, 0 unchanged
    int frame_suelo;  ///< the aimed pose's frame standing ...
    int frame_aire;   ///< ... and in the air
    FormaPuno forma;  ///< the fist family's shape
    double empuje_x;  ///< the hand-to-hand push: x in units of `vel_mov` (-1, 0 or 1) ...
    double empuje_y;  ///< ... and y in newtons
};

inline constexpr std::array<DatosSector, sectores_cantidad> datos_sector{{
    {315, 1, 0, 4, FormaPuno::abajo, 1, 2000},
    {0, 1, 1, 5, FormaPuno::medio, 1, 0},
    {45, 1, 2, 6, FormaPuno::arriba, 1, -5000},
    {90, 0, 3, 7, FormaPuno::vertical, 0, -10000},
    {135, -1, 2, 6, FormaPuno::arriba, -1, -5000},
    {180, -1, 1, 5, FormaPuno::medio, -1, 0},
    {225, -1, 0, 4, FormaPuno::abajo, -1, 2000},
}};

/// The sector of an aim direction d (degrees, 0 to 360); none for a target below (245 <= d < 295).
std::optional<Sector> sector_de(double d);

inline const DatosSector& datos(Sector s) { return datos_sector[static_cast<size_t>(s)]; }

/// An offset from the attacker in room pixels, y downward, as the sector gives it (not mirrored).
struct Desvio {
    double dx, dy;
};
using DesviosPorSector = std::array<Desvio, sectores_cantidad>;

/// Where each thing starts, per sector.
namespace desvios {
inline constexpr DesviosPorSector hoja{{{54, 28}, {55, -11}, {45, -55}, {4, -76}, {-45, -55}, {-55, -11}, {-44, 28}}};
inline constexpr DesviosPorSector hoja_larga{
    {{68, 27}, {70, -10}, {58, -60}, {2, -78}, {-58, -60}, {-70, -10}, {-68, 27}}};
inline constexpr DesviosPorSector daga{{{45, 27}, {52, -13}, {41, -57}, {-1, -74}, {-41, -57}, {-52, -13}, {-45, 27}}};
inline constexpr DesviosPorSector llama{{{63, 24}, {67, -18}, {35, -72}, {-4, -86}, {-35, -72}, {-67, -18}, {-63, 24}}};
inline constexpr DesviosPorSector bala{{{42, 20}, {43, -16}, {28, -54}, {0, -63}, {-28, -54}, {-43, -16}, {-42, 20}}};
inline constexpr DesviosPorSector bala_magnum{
    {{61, 32}, {66, -19}, {34, -72}, {-3, -86}, {-34, -72}, {-66, -19}, {-61, 32}}};
inline constexpr DesviosPorSector bala_ametralladora{
    {{72, 36}, {72, -18}, {48, -77}, {-4, -94}, {-48, -77}, {-72, -18}, {-72, 36}}};
inline constexpr DesviosPorSector misil{{{77, 38}, {76, -21}, {48, -77}, {-4, -94}, {-53, -80}, {-76, -21}, {-77, 38}}};
inline constexpr DesviosPorSector flecha{{{30, 13}, {18, -8}, {23, -39}, {5, -58}, {-23, -39}, {-18, -8}, {-30, 13}}};
inline constexpr DesviosPorSector lanzado{{{30, 13}, {39, -10}, {21, -37}, {7, -56}, {-21, -37}, {-39, -10}, {-30, 13}}};
inline constexpr DesviosPorSector tela{{{31, 13}, {37, -12}, {26, -38}, {1, -60}, {-26, -38}, {-37, -12}, {-31, 13}}};
inline constexpr DesviosPorSector rayo_arma{
    {{86, 39}, {89, -13}, {63, -84}, {-2, -109}, {-63, -84}, {-89, -13}, {-86, 39}}};
inline constexpr DesviosPorSector rayo_mirada{
    {{24, -23}, {24, -33}, {24, -40}, {-8, -48}, {-24, -40}, {-24, -33}, {-24, -23}}};
/// The knife's down-left volume starts here, then follows the fighter.
inline constexpr Desvio cuchillo_abajo_izq{-10, 10};
}  // namespace desvios

/// The blades' angles per sector: the short blade (`contr_espada`) and the long one (`contr_espada2`).
inline constexpr std::array<double, sectores_cantidad> angulos_hoja{315, 10, 40, 95, 140, 170, 225};
inline constexpr std::array<double, sectores_cantidad> angulos_hoja_larga{335, 10, 40, 95, 140, 170, 205};
