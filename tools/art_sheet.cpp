// Preview tool: PNG contact sheets of every sprite (plain and tinted) and every kind, test scenes, WAVs of every sound.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "art/art.h"
#include "art/weapons_art.h"
#include "engine/canvas.h"
#include "engine/kinds.h"
#include "game/hoja_tipos.h"
#include "game/korbo.h"
#include "sdl/sdl_backends.h"
#include "weapons/pegar_jugador.h"

namespace {

namespace fs = std::filesystem;

/// A plain ARGB picture to compose sheets in.
struct Sheet {
    int w, h;
    // Rows from top to bottom, alpha in the top byte; pixel (x, y) is at y * w + x.
    std::vector<uint32_t> px;
    Sheet(int w_, int h_, uint32_t fill) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_, fill) {}

    /// Draws img with its top-left at (x, y), multiplied by tint (0xRRGGBB), alpha-blended.
    void put(const art::Image& img, int x, int y, uint32_t tint = 0xffffff) {
        for (int j = 0; j < img.h; ++j)
            for (int i = 0; i < img.w; ++i) {
                int tx = x + i, ty = y + j;
                // Clipping is done per pixel, so a picture may hang over an edge of the sheet; the
                // line-up relies on this with its negative positions.
                if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
                uint32_t s = img.rgba[static_cast<size_t>(j) * img.w + i];
                uint32_t a = s >> 24;
                if (!a) continue;
                uint32_t& d = px[static_cast<size_t>(ty) * w + tx];
                // The sheet stays opaque whatever is drawn on it; only the three colour bytes are
                // mixed.
                uint32_t out = 0xff000000;
                for (int sh = 0; sh < 24; sh += 8) {
                    // The tint scales each channel: 200 under a tint byte of 60 becomes 200 * 60 /
                    // 255 = 47. White leaves the channel as it was.
                    uint32_t sc = ((s >> sh) & 255) * ((tint >> sh) & 255) / 255;
                    uint32_t dc = (d >> sh) & 255;
                    // Integer alpha blend: 200 over 100 at alpha 128 gives (25600 + 12700) / 255 =
                    // 150.
                    out |= ((sc * a + dc * (255 - a)) / 255) << sh;
                }
                d = out;
            }
    }
    // Lays squares of 8 pixels under a picture so that its transparent parts can be told from its
    // grey ones. It clips only at the right and bottom edges, so x and y must not be negative.
    void checker(int x, int y, int cw, int ch) {
        for (int j = 0; j < ch; ++j)
            for (int i = 0; i < cw; ++i)
                if (x + i < w && y + j < h)
                    px[static_cast<size_t>(y + j) * w + x + i] = ((i / 8 + j / 8) % 2) ? 0xff8c929c : 0xff7a808a;
    }
    bool save(const fs::path& file) const {
        // The surface borrows px instead of copying it, so px must stay in place until the surface
        // is freed. SDL asks for a non-const pointer, hence the cast, though saving only reads the
        // pixels.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(px.data()), w, h, 32, w * 4,
                                                            SDL_PIXELFORMAT_ARGB8888);
        // IMG_SavePNG returns 0 on success, and a null surface counts as a failed save.
        bool ok = s && IMG_SavePNG(s, file.string().c_str()) == 0;
        SDL_FreeSurface(s);
        return ok;
    }
};

/// The picture enlarged k times, pixel for pixel.
art::Image scaled(const art::Image& img, int k) {
    art::Image big;
    big.w = img.w * k;
    big.h = img.h * k;
    big.rgba.resize(static_cast<size_t>(big.w) * big.h);
    for (int j = 0; j < big.h; ++j)
        for (int i = 0; i < big.w; ++i) big.rgba[static_cast<size_t>(j) * big.w + i] = img.rgba[(j / k) * img.w + i / k];
    return big;
}

/// Every k-th pixel of every k-th row: a large picture made small enough for a sheet's cell.
art::Image shrunk(const art::Image& img, int k) {
    // A factor of 1 or less returns the picture as it is, which also keeps the divisions below
    // away from zero.
    if (k <= 1) return img;
    art::Image small;
    // The division drops a remainder: 100 pixels at k = 3 give 33, and the last source column is
    // never sampled.
    small.w = img.w / k;
    small.h = img.h / k;
    small.rgba.resize(static_cast<size_t>(small.w) * small.h);
    for (int j = 0; j < small.h; ++j)
        for (int i = 0; i < small.w; ++i)
            small.rgba[static_cast<size_t>(j) * small.w + i] = img.rgba[static_cast<size_t>(j * k) * img.w + i * k];
    return small;
}

// Writes a 44-byte header and then the samples as 16-bit mono PCM. The numbers go out in the
// machine's own byte order, which matches the little-endian WAV format only on a little-endian
// machine.
void write_wav(const fs::path& file, const art::Sound& s) {
    std::ofstream f(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t bytes = static_cast<uint32_t>(s.samples.size() * 2);
    // The RIFF size leaves out its own first 8 bytes, so it is 44 - 8 = 36 plus the data. Then
    // come the length of the format block, 16, the code 1 for PCM and one channel.
    f.write("RIFF", 4), u32(36 + bytes), f.write("WAVEfmt ", 8), u32(16), u16(1), u16(1);
    // With one channel of two bytes a sample, the byte rate is twice the sample rate and the block
    // size is 2.
    u32(art::Sound::sample_rate), u32(art::Sound::sample_rate * 2), u16(2), u16(16), f.write("data", 4), u32(bytes);
    f.write(reinterpret_cast<const char*>(s.samples.data()), bytes);
}

// Slot colours to check that tinted fighters read well.
const uint32_t kSlots[4] = {0x3cc850, 0xf0d232, 0xe63c3c, 0x3c78f0};

/// The family part of a fighter sprite name ("pers_espada_corriendo" -> "pers_espada").
std::string family_of(const std::string& name) {
    // npos is the largest size_t, so the min below keeps it only when no pose word is found.
    size_t at = std::string::npos;
    for (const char* pose : {"_corriendo", "_parado", "_saltando", "_cayendo", "_pegando", "_soltando"})
        at = std::min(at, name.find(pose));
    // An empty result means the sprite is no fighter's, and family_sheets leaves it out.
    if (at == std::string::npos) return {};
    std::string f = name.substr(0, at);
    // The flamethrower's striking sprites are spelled without the final s; joining the two
    // spellings keeps its poses on one sheet.
    return f == "pers_lanzallama" ? "pers_lanzallamas" : f;
}

// Families with "skin" in their name are shown in their own colours only, without the slot tints.
bool tinted(const std::string& family) { return family.find("skin") == std::string::npos; }

void family_sheets(const fs::path& dir) {
    // Sprite ids grouped by family; within a family they keep the order of the sprite table.
    std::map<std::string, std::vector<int>> fams;
    const auto& t = art::sprites();
    for (size_t i = 0; i < t.size(); ++i) {
        std::string f = family_of(t[i].name);
        if (!f.empty()) fams[f].push_back(static_cast<int>(i));
    }
    for (const auto& [fam, ids] : fams) {
        // A tinted family takes two rows a sprite, first plain and then in the slot colours.
        int rows = static_cast<int>(ids.size()) * (tinted(fam) ? 2 : 1);
        int cw = 4;
        for (int id : ids) cw = std::max(cw, t[id].width + 4);
        // Room for eight frames across, each as wide as the family's widest sprite plus a 4-pixel
        // gap; a row is 128 pixels of picture plus 4.
        Sheet sh(8 * cw + 4, rows * 132 + 4, 0xff2a2e36);
        int row = 0;
        for (int id : ids) {
            const art::SpriteInfo& s = t[id];
            for (int pass = 0; pass < (tinted(fam) ? 2 : 1); ++pass, ++row)
                for (int fr = 0; fr < s.frames; ++fr) {
                    int x = 4 + fr * cw, y = 4 + row * 132;
                    sh.checker(x, y, s.width, s.height);
                    // A tinted sprite fills two rows, so row / 2 is its index in the family. The
                    // third sprite's tinted row is 5, and its frame 1 takes colour (2 + 1) % 4 =
                    // 3.
                    sh.put(art::draw_sprite_frame(id, fr), x, y, pass ? kSlots[(row / 2 + fr) % 4] : 0xffffff);
                }
        }
        sh.save(dir / (fam + ".png"));
    }
}

void other_sheets(const fs::path& dir) {
    const auto& t = art::sprites();
    // controls and icons
    Sheet ui(1000, 220, 0xff59606c);
    // Moves on by each frame's width plus 10, so frames of different sizes stand side by side
    // without overlapping.
    int x = 10;
    for (const char* n : {"palanca_mov", "palanca_golpes", "boton_volver", "corona", "contr_pos_jugadores", "moneda"}) {
        // The id indexes the table unchecked, so the names in this list must exist as sprites.
        int id = art::sprite_id(n);
        for (int fr = 0; fr < t[id].frames; ++fr) {
            ui.put(art::draw_sprite_frame(id, fr), x, 10);
            x += t[id].width + 10;
        }
    }
    ui.save(dir / "ui.png");
    // the items that fall, at twice the size, over a strip of each background: two rows of twelve a theme
    {
        const char* items[] = {"cuchillo",      "arma",          "metralleta",   "lanzallamas",   "escopeta",
                               "espada",        "magnum",        "ametralladora", "lanzamisil",   "lanzalaser",
                               "machete_skin1", "daga_skin2",    "flechas_skin3", "espada_skin4", "bola_skin5",
                               "bola_skin6",    "guantes_skin7", "bola_skin8",   "icono_skin9",   "espada_skin10",
                               "casco_skin11",  "bola_vida",     "bola_velocidad", "moneda"};
        int fondo = art::sprite_id("fondo");
        // Five bands of 200 pixels, one a background, each holding two rows of twelve 100-pixel
        // cells.
        Sheet pk(12 * 100, 5 * 200, 0xff000000);
        for (int th = 0; th < 5; ++th) {
            art::Image sky = art::draw_sprite_frame(fondo, th);
            // Copies the part of the background starting at (40, 260), so that picture must be at
            // least 1240 wide and 460 high. The OR makes the copied pixels opaque.
            for (int j = 0; j < 200; ++j)
                for (int i = 0; i < 1200; ++i)
                    pk.px[static_cast<size_t>(th * 200 + j) * 1200 + i] =
                        sky.rgba[static_cast<size_t>(260 + j) * sky.w + 40 + i] | 0xff000000;
            for (int k = 0; k < 24; ++k) {
                art::Image big = scaled(art::draw_sprite_frame(art::sprite_id(items[k]), 0), 2);
                // Centres the item in its cell: item 13 is column 1 of the second row, with its
                // middle at x 150 and 150 below the top of its band.
                pk.put(big, (k % 12) * 100 + 50 - big.w / 2, th * 200 + (k / 12) * 100 + 50 - big.h / 2);
            }
        }
        pk.save(dir / "pickups.png");
    }
    // the line-up: every style standing and striking, at twice the size
    Sheet lu(11 * 200, 4 * 200, 0xff59606c);
    for (int st = 0; st < 22; ++st) {
        // Style 0 is named directly; the others are found through their place in the sprite table.
        std::string fam = st == 0 ? "pers" : "";
        for (size_t i = 0; i < t.size() && fam.empty(); ++i) {
            std::string f = family_of(t[i].name);
            int seen = 0;
            // Counts how often the family changes between neighbouring entries up to i, so style n
            // is the n-th run, counted from 0. The table must therefore keep each family's sprites
            // together and the families in style order.
            for (size_t k = 0; k < i; ++k) seen += family_of(t[k].name) != family_of(t[k + 1].name);
            if (seen == st) fam = f;
        }
        // A 128-pixel frame doubled is 256 wide, 56 more than its 200-pixel column, so it starts
        // 28 to the left and overlaps both neighbours equally. Each row of styles is 400 high:
        // standing above, striking 200 below.
        int x = (st % 11) * 200 - 28, y = (st / 11) * 400 - 40;
        uint32_t tint = tinted(fam) ? kSlots[st % 4] : 0xffffff;
        lu.put(scaled(art::draw_sprite_frame(art::sprite_id(fam + "_parado"), 0), 2), x, y, tint);
        int strike = art::sprite_id(fam + "_pegando_parado");
        // Some families have a single strike sprite without a standing form, and the
        // flamethrower's lacks the final s.
        if (strike < 0) strike = art::sprite_id(fam == "pers_lanzallamas" ? "pers_lanzallama_pegando_parado" : fam + "_pegando");
        lu.put(scaled(art::draw_sprite_frame(strike, 1), 2), x, y + 200, tint);
    }
    lu.save(dir / "lineup.png");
    // scenes: each background with a floor of its blocks and four tinted fighters standing on it
    int bg = art::sprite_id("fondo");
    std::vector<std::string> poses{"pers_parado", "pers_espada_corriendo", "pers_metralleta_pegando_parado",
                                   "pers_skin4_parado", "pers_skin9_pegando", "pers_lanzamisiles_cayendo"};
    for (int th = 0; th < 5; ++th) {
        Sheet sc(1280, 720, 0xff000000);
        // The background goes down first, because put blends each later picture over what is
        // already there.
        sc.put(art::draw_sprite_frame(bg, th), 0, 0);
        for (int cx = 0; cx < 1280; cx += 48) {
            // Blocks are 48 pixels wide, so the top row changes kind after five blocks at 240 and
            // again after twenty at 960.
            const char* kind = cx < 240 ? "bloque_pinche" : (cx < 960 ? "bloque_normal" : "bloque_normal2");
            sc.put(art::draw_sprite_frame(art::sprite_id(kind), th), cx, 576);
            sc.put(art::draw_sprite_frame(art::sprite_id("bloque_normal2"), th), cx, 624);
            sc.put(art::draw_sprite_frame(art::sprite_id("bloque_normal"), th), cx, 672);
        }
        sc.put(art::draw_sprite_frame(art::sprite_id("pinche2"), th), 700, 432);
        for (size_t i = 0; i < poses.size(); ++i) {
            int id = art::sprite_id(poses[i]);
            std::string fam = family_of(poses[i]);
            int fx = 260 + static_cast<int>(i) * 150;
            // A fighter's origin is at (64, 64) in its frame and its feet are 42 below that, so on
            // the floor at 576 the frame's top is at 576 - 42 - 64 = 470.
            sc.put(art::draw_sprite_frame(id, 1), fx - 64, 576 - 42 - 64, tinted(fam) ? kSlots[i % 4] : 0xffffff);
        }
        sc.put(art::draw_sprite_frame(art::sprite_id("palanca_mov"), 1), 40, 510);
        sc.put(art::draw_sprite_frame(art::sprite_id("palanca_golpes"), 0), 1050, 520);
        sc.put(art::draw_sprite_frame(art::sprite_id("boton_volver"), 0), 1160, 8);
        sc.put(art::draw_sprite_frame(art::sprite_id("corona"), 0), 236, 410);
        sc.save(dir / ("scene" + std::to_string(th + 1) + ".png"));
    }
}

/// Every registered kind by its palette icon or its own sprite, first frame, in registration order.
void kinds_sheet(const fs::path& dir) {
    engine::KindRegistry kinds;
    registrar_tipos(kinds);
    std::vector<EntradaHoja> list = hoja_de_tipos(kinds);
    const auto& t = art::sprites();
    // The largest kind sets the cell size, up to 328: the title's pictures are shown smaller.
    constexpr int max_cell = 328;
    int cell = 0;
    for (const EntradaHoja& e : list)
        if (e.sprite >= 0) {
            const art::SpriteInfo& s = t[static_cast<size_t>(e.sprite)];
            // The cell grows to the largest sprite plus an 8-pixel margin, but not beyond the
            // limit.
            cell = std::min(max_cell, std::max({cell, s.width + 8, s.height + 8}));
        }
    constexpr int cols = 5;
    int rows = (static_cast<int>(list.size()) + cols - 1) / cols;
    // At least one row, so an empty list still gives a sheet of positive height.
    Sheet sh(cols * cell + 4, std::max(rows, 1) * cell + 4, 0xff59606c);
    for (size_t i = 0; i < list.size(); ++i) {
        const EntradaHoja& e = list[i];
        int x = 4 + static_cast<int>(i % cols) * cell, y = 4 + static_cast<int>(i / cols) * cell;
        if (e.sprite < 0) {
            // The kind keeps its place and leaves an empty cell, so the positions after it still
            // follow the registration order.
            std::printf("kind %-20s has no sprite to show\n", e.nombre.c_str());
            continue;
        }
        const art::SpriteInfo& s = t[static_cast<size_t>(e.sprite)];
        // Rounds up the reduction needed to fit the cell less its margin. At cell 328 a 1280-pixel
        // picture gives (1280 + 319) / 320 = 4 and is shown 320 wide, while one of exactly 320
        // stays at 1.
        const int k = (std::max(s.width, s.height) + cell - 9) / (cell - 8);
        art::Image img = shrunk(art::draw_sprite_frame(e.sprite, 0), k);
        sh.checker(x, y, img.w, img.h);
        sh.put(img, x, y);
        std::printf("kind %-20s %-14s sprite %s%s\n", e.nombre.c_str(), e.etiqueta.c_str(), s.name.c_str(),
                    k > 1 ? (" (shown at 1/" + std::to_string(k) + ")").c_str() : "");
    }
    sh.save(dir / "kinds.png");
}

/// Fills a convex polygon (sheet pixels) with a translucent colour.
void fill_convex(Sheet& sh, const std::vector<std::pair<double, double>>& pts, uint32_t rgb, double alpha) {
    // Starts the bounding box inside out, so the first point sets all four sides. Only pixels
    // within the box are then tested.
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (auto [x, y] : pts) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    for (int y = static_cast<int>(y0); y <= static_cast<int>(y1); ++y)
        for (int x = static_cast<int>(x0); x <= static_cast<int>(x1); ++x) {
            if (x < 0 || y < 0 || x >= sh.w || y >= sh.h) continue;
            bool inside = true, pos = false, neg = false;
            for (size_t i = 0; i < pts.size(); ++i) {
                auto [ax, ay] = pts[i];
                auto [bx, by] = pts[(i + 1) % pts.size()];
                // The cross product's sign tells on which side of this edge the pixel's centre
                // lies.
                double c = (bx - ax) * (y + 0.5 - ay) - (by - ay) * (x + 0.5 - ax);
                pos |= c > 0, neg |= c < 0;
            }
            // Inside means never on opposite sides of two edges, so the points may run clockwise
            // or counter-clockwise. This holds only for convex shapes.
            inside = !(pos && neg);
            if (!inside) continue;
            uint32_t& d = sh.px[static_cast<size_t>(y) * sh.w + x];
            uint32_t out = 0xff000000;
            for (int k = 0; k < 24; k += 8) {
                // The existing pixel shows through: 255 at alpha 0.45 over 100 gives 114.75 + 55,
                // cut to 169.
                double v = ((rgb >> k) & 255) * alpha + ((d >> k) & 255) * (1 - alpha);
                out |= static_cast<uint32_t>(v) << k;
            }
            d = out;
        }
}

/// A box turned by `deg` (counter-clockwise on screen) about its origin, placed at (x, y).
std::vector<std::pair<double, double>> turned_box(art::Caja b, double x, double y, double deg, double xscale = 1) {
    double a = deg * 3.14159265358979 / 180, c = std::cos(a), s = std::sin(a);
    std::vector<std::pair<double, double>> out;
    // The corners go round the box in order; a crossed order would not be the convex outline
    // fill_convex needs.
    for (auto [px, py] : {std::pair{b.l, b.t}, {b.r, b.t}, {b.r, b.b}, {b.l, b.b}}) {
        double lx = px * xscale, ly = py;
        // Screen y grows downwards, which is why the sine is subtracted in y: at 90 degrees the
        // point (10, 0) lands 10 pixels above the origin.
        out.push_back({x + lx * c + ly * s, y - lx * s + ly * c});
    }
    return out;
}

/// The 22 player attack poses side by side, a column a style (0 to 21, left to right): standing
/// variants 0, 1, 2, the same in the air, then the bow's loosed poses. `reach` lays over each pose
/// what the routine creates, where it creates it: the punch's reach, the blade, the flame, the shot
/// at its muzzle, the beam from its origin.
void attacks_sheet(const fs::path& dir, bool reach, int first = 0, int last = 21) {
    constexpr int cell = 172, rows = 8;  // the long guns' frames are 168 wide
    Sheet sh((last - first + 1) * cell + 4, rows * cell + 4, 0xff3a404a);
    // The index is the style number. The flamethrower is spelled without the s here, because only
    // striking sprites are looked up.
    const char* families[22] = {"pers", "pers_cuchillo", "pers_arma", "pers_metralleta", "pers_lanzallama",
                                "pers_escopeta", "pers_espada", "pers_magnum", "pers_ametralladora",
                                "pers_lanzamisiles", "pers_lanzalaser", "pers_skin1", "pers_skin2", "pers_skin3",
                                "pers_skin4", "pers_skin5", "pers_skin6", "pers_skin7", "pers_skin8", "pers_skin9",
                                "pers_skin10", "pers_skin11"};
    struct Shot {
        const char* sprite;
        // Offset from the fighter's origin to the projectile's origin, for a fighter facing right;
        // a negative dy is upwards.
        double dx, dy;
    };
    auto shot_of = [](int st) -> Shot {
        switch (st) {
            case 2: return {"bala", 43, -16};
            case 3: case 5: return {"bala", 67, -19};
            case 7: return {"bala", 66, -19};
            case 8: return {"bala", 72, -18};
            case 9: return {"misil_arma", 76, -21};
            case 12: return {"daga", 52, -13};
            case 13: return {"flecha_arma", 18, -8};
            case 15: return {"tela_arana", 37, -12};
            case 18: return {"batarang", 39, -10};
            case 21: return {"misil_ironman", 39, -10};
            // A null sprite means the style shows no projectile here; the caller tests for it
            // before drawing.
            default: return {nullptr, 0, 0};
        }
    };
    for (int st = first; st <= last; ++st) {
        std::string fam = families[st];
        uint32_t tint = st < 11 ? kSlots[st % 4] : 0xffffff;
        for (int row = 0; row < rows; ++row) {
            // Rows 0 to 2 are standing and 3 to 5 in the air; 6 and 7 are the loosed poses,
            // standing and in the air.
            bool air = (row >= 3 && row < 6) || row == 7;
            // The strike variant of this row. The loosed poses have no variants of their own and
            // take the middle one, 1.
            int k = row < 6 ? row % 3 : 1;
            std::string name;
            int frame = k;
            if (row >= 6) {
                // Only style 13 has loosed poses, so the last two rows stay empty for the others.
                if (st != 13) continue;
                name = fam + (air ? "_soltando_saltando" : "_soltando_parado");
            } else if (st == 19) {
                if (k != 1) continue;  // one pose each way: frame 0 standing, 1 in the air
                name = fam + "_pegando";
                frame = air ? 1 : 0;
            } else {
                name = fam + (air ? "_pegando_saltando" : "_pegando_parado");
            }
            int id = art::sprite_id(name);
            // A pose without a sprite leaves its cell empty instead of stopping the sheet.
            if (id < 0) continue;
            int x = 4 + (st - first) * cell, y = 4 + row * cell;
            sh.checker(x, y, art::sprites()[static_cast<size_t>(id)].width, 128);
            sh.put(art::draw_sprite_frame(id, frame), x, y, tint);
            if (!reach) continue;
            // The origin sits at (64, 64) of the frame, and the offsets below are measured from
            // it.
            double ox = x + 64, oy = y + 64;
            if (st == 0 || st == 1 || st == 16 || st == 17) {
                // Punch reaches are stored relative to the fighter's origin, one box a variant,
                // and are laid over the pose unturned.
                fill_convex(sh, turned_box(art::alcance_golpe[k], ox, oy, 0), 0xff3b30, 0.45);
            } else if (st == 6 || st == 11 || st == 12 || st == 14 || st == 20) {
                bool longa = st == 14 || st == 20;
                // Styles 14 and 20 use the long blade and its table, the others the short one.
                // Style 12 shows cut 1 whatever the row's variant is.
                const Colocacion& c = (longa ? cortes_espada2 : cortes_espada)[st == 12 ? 1 : k];
                fill_convex(sh, turned_box(longa ? art::hoja_espada2 : art::hoja_espada, ox + c.dx, oy + c.dy, c.angulo),
                            0x3bc8ff, 0.5);
            }
            if (st == 4) {
                int f = art::sprite_id("llama");
                const art::SpriteInfo& s = art::sprites()[static_cast<size_t>(f)];
                // put takes the top-left corner, so the flame's own origin is subtracted to land
                // its origin on the muzzle. The flame's frame follows the variant.
                sh.put(art::draw_sprite_frame(f, k), static_cast<int>(ox + 67 - s.origin_x), static_cast<int>(oy - 18 - s.origin_y));
            }
            Shot sh_ = shot_of(st);
            if (sh_.sprite) {
                int f = art::sprite_id(sh_.sprite);
                const art::SpriteInfo& s = art::sprites()[static_cast<size_t>(f)];
                sh.put(art::draw_sprite_frame(f, 0), static_cast<int>(ox + sh_.dx - s.origin_x),
                       static_cast<int>(oy + sh_.dy - s.origin_y));
            }
            if (st == 10 || st == 19) {  // the beam's first pixels from its origin
                double bx = ox + (st == 10 ? 89 : 24), by = oy + (st == 10 ? -13 : -33);
                uint32_t col = st == 10 ? 0xffa040 : 0xff0000;
                fill_convex(sh, {{bx, by - 2}, {x + 132.0, by - 2}, {x + 132.0, by + 2}, {bx, by + 2}}, col, 0.9);
            }
        }
    }
    // A partial range is added to the name, so styles 8 to 14 with reach go to
    // attacks_reach_8-14.png and do not overwrite the full sheet.
    std::string part = first == 0 && last == 21 ? "" : "_" + std::to_string(first) + "-" + std::to_string(last);
    sh.save(dir / ((reach ? "attacks_reach" : "attacks") + part + ".png"));
}

/// The picture a kind's cell shows on background `fondo`: its variant, or (for the animated and the
/// many-piece kinds) a frame that changes from page to page so that each shows something else.
int sheet_frame(const art::SpriteInfo& s, int fondo) {
    // Five frames are taken as one look a background, and backgrounds count from 1 while frames
    // count from 0.
    if (s.frames == 5) return fondo - 1;
    // For backgrounds 1 to 5 this stays below the frame count: twelve frames give 2, 4, 6, 8 and
    // 10.
    if (s.frames > 5) return (fondo * s.frames) / 6;  // across the animation
    return 0;
}

/// A kind that takes a whole picture per background (the crossbow: `ballesta1` .. `ballesta5`) shows that
/// background's.
int sprite_on(int sprite, int fondo) {
    const std::string& name = art::sprites()[static_cast<size_t>(sprite)].name;
    if (name.empty() || name.back() != '1') return sprite;
    // Replaces the final 1 by the background's number, so ballesta1 becomes ballesta3 on
    // background 3.
    const int own = art::sprite_id(name.substr(0, name.size() - 1) + std::to_string(fondo));
    // A name that merely ends in 1 has no such sibling and keeps its own picture.
    return own >= 0 ? own : sprite;
}

/// Drawn added onto the picture in the game: beam ends and sparks.
bool glows(const std::string& sprite) { return sprite == "contr_laser" || sprite == "chispa"; }

/// The arena sheet: every kind with a look on each of the five backgrounds, one labelled cell per
/// kind in registration order, drawn by the game's own renderer; 36 kinds a page, the pages one
/// under another, background by background.
bool arena_sheet(const fs::path& dir) {
    std::string error;
    auto canvas = sdl::SdlCanvas::open_offscreen(error);
    if (!canvas) {
        std::fprintf(stderr, "art_sheet: %s\n", error.c_str());
        return false;
    }
    engine::KindRegistry kinds;
    registrar_tipos(kinds);
    std::vector<EntradaHoja> list = hoja_de_tipos(kinds);
    const auto& t = art::sprites();
    // Nine cells of 142 make 1278 and four of 180 make 720, so a page fits the 1280 by 720 view.
    constexpr int cols = 9, rows = 4, cw = 142, ch = 180;
    constexpr size_t per_page = cols * rows;
    const int pages = std::max<int>(1, static_cast<int>((list.size() + per_page - 1) / per_page));
    const int bg = art::sprite_id("fondo");
    SDL_Surface* all = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720 * 5 * pages, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int sheet = 0; sheet < 5 * pages; ++sheet) {
        // The pages of one background follow each other: with two pages, sheet 3 is background 2,
        // second page.
        const int fondo = 1 + sheet / pages, pagina = sheet % pages;
        engine::Canvas& c = *canvas;
        c.begin_frame();
        c.set_view(0, 0, 1280, 720);
        c.sprite(bg, fondo - 1, 0, 0, 1, 1, 0, engine::c_white, 1);
        for (size_t i = pagina * per_page; i < list.size() && i < (pagina + 1) * per_page; ++i) {
            const EntradaHoja& e = list[i];
            const size_t en = i - pagina * per_page;
            const double x0 = 1 + static_cast<double>(en % cols) * cw, y0 = static_cast<double>(en / cols) * ch;
            // A translucent dark panel sets the cell off from the background and helps the white
            // label stand out.
            c.rectangle(x0 + 3, y0 + 3, x0 + cw - 3, y0 + ch - 3, engine::c_black, 0.28, false);
            if (e.sprite >= 0) {
                const int sprite = sprite_on(e.sprite, fondo);
                const art::SpriteInfo& s = t[static_cast<size_t>(sprite)];
                // The longer side must fit 124 pixels and nothing grows beyond twice its size: a
                // 40-pixel square is doubled, a 248-pixel one halved.
                const double k = std::min({2.0, 124.0 / s.width, 124.0 / s.height});  // small pieces doubled
                // the picture's middle on the cell's upper middle
                const double px = x0 + cw / 2.0 - (s.width / 2.0 - s.origin_x) * k;
                // The renderer places a sprite by its origin, so the distance from the origin to
                // the picture's middle is taken off at the drawn scale.
                const double py = y0 + 72 - (s.height / 2.0 - s.origin_y) * k;
                const bool glow = glows(s.name);
                if (glow) c.set_blend(engine::Blend::add);
                // The yellow is the same as the second slot colour, 0xf0d232; the other pictures
                // are drawn untinted.
                const engine::Color tint = s.name == "particulas" || s.name == "part_sangre" || s.name == "pers_parado"
                                               ? engine::Color{240, 210, 50}
                                               : engine::c_white;
                c.sprite(sprite, sheet_frame(s, fondo), px, py, k, k, 0, tint, 1);
                // Blending goes back to normal before the label, which would otherwise be added
                // onto the background too.
                if (glow) c.set_blend(engine::Blend::normal);
            }
            // a long name in two lines, broken at the underscore nearest its middle
            std::string label = e.nombre;
            if (label.size() > 19) {
                size_t best = std::string::npos;
                for (size_t at = label.find('_'); at != std::string::npos; at = label.find('_', at + 1))
                    if (best == std::string::npos || std::abs(static_cast<long>(at) - static_cast<long>(label.size() / 2)) <
                                                         std::abs(static_cast<long>(best) - static_cast<long>(label.size() / 2)))
                        best = at;
                // The underscore stays at the end of the first line. A long name without one
                // remains on a single line.
                if (best != std::string::npos) label = label.substr(0, best + 1) + "\n" + label.substr(best + 1);
            }
            // A black copy one pixel to the right and down, drawn first, serves as the label's
            // shadow.
            c.text(engine::Font::extra_small, engine::HAlign::center, engine::VAlign::top, label, x0 + cw / 2.0 + 1,
                   y0 + 141, 0.72, 0.72, 0, engine::c_black, 1);
            c.text(engine::Font::extra_small, engine::HAlign::center, engine::VAlign::top, label, x0 + cw / 2.0,
                   y0 + 140, 0.72, 0.72, 0, engine::c_white, 1);
        }
        c.end_frame();
        const fs::path page =
            dir / ("arena" + std::to_string(fondo) + (pagina ? "_" + std::to_string(pagina + 1) : "") + ".png");
        // Each page is saved on its own first: arena1.png, then arena1_2.png if the kinds need a
        // second page.
        if (!canvas->save_png(page.string(), error)) {
            std::fprintf(stderr, "art_sheet: %s\n", error.c_str());
            return false;
        }
        // The saved page is read back and copied to its place in the tall sheet; if it cannot be
        // read, that stretch stays empty.
        if (SDL_Surface* shot = IMG_Load(page.string().c_str())) {
            SDL_Rect at{0, 720 * sheet, 1280, 720};
            SDL_BlitSurface(shot, nullptr, all, &at);
            SDL_FreeSurface(shot);
        }
    }
    bool ok = IMG_SavePNG(all, (dir / "arena.png").string().c_str()) == 0;
    SDL_FreeSurface(all);
    return ok;
}

/// Every frame of one sprite, enlarged, for a close look.
void zoom_sheet(const fs::path& dir, const std::string& name, int scale) {
    int id = art::sprite_id(name);
    // An unknown sprite name makes no sheet.
    if (id < 0) return;
    const art::SpriteInfo& s = art::sprites()[id];
    // At most four frames a row, with the row count rounded up: six frames take two rows.
    int cols = std::min(s.frames, 4), rows = (s.frames + 3) / 4;
    Sheet sh(cols * s.width * scale, rows * s.height * scale, 0xff2a2e36);
    for (int fr = 0; fr < s.frames; ++fr) {
        art::Image big = scaled(art::draw_sprite_frame(id, fr), scale);
        int x = (fr % 4) * s.width * scale, y = (fr / 4) * s.height * scale;
        sh.checker(x, y, big.w, big.h);
        sh.put(big, x, y);
    }
    sh.save(dir / ("zoom_" + name + ".png"));
}

}  // namespace

int main(int argc, char** argv) {
    fs::path dir = argc > 1 ? argv[1] : "art_sheets";
    fs::create_directories(dir);
    if (argc > 3 && std::string(argv[2]) == "--zoom") {  // art_sheet DIR --zoom NAME [SCALE]
        // Zooming writes just the one sheet, three times enlarged unless a scale is given, and
        // skips the timing, the sounds and the other sheets.
        zoom_sheet(dir, argv[3], argc > 4 ? std::atoi(argv[4]) : 3);
        return 0;
    }
    using clock = std::chrono::steady_clock;

    auto t0 = clock::now();
    // Draws each frame once and drops the result; this pass is only for the time printed below.
    for (size_t i = 0; i < art::sprites().size(); ++i)
        for (int fr = 0; fr < art::sprites()[i].frames; ++fr) art::draw_sprite_frame(static_cast<int>(i), fr);
    auto t1 = clock::now();
    std::vector<std::pair<std::string, art::Sound>> sounds;
    for (const std::string& n : art::sound_names()) sounds.push_back({n, art::synth_sound(n)});
    for (int m = 0; m < art::music_track_count; ++m) sounds.push_back({"music" + std::to_string(m), art::music_track(m)});
    auto t2 = clock::now();
    auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
    std::printf("sprites: %zu, drawn in %.0f ms; sounds and music synthesised in %.0f ms\n", art::sprites().size(),
                ms(t1 - t0), ms(t2 - t1));

    for (const auto& [name, s] : sounds) {
        write_wav(dir / (name + ".wav"), s);
        // The samples are mono, so their number over the sample rate is the length in seconds.
        std::printf("%-18s %7.3f s\n", name.c_str(), s.samples.size() / double(art::Sound::sample_rate));
    }
    family_sheets(dir);
    other_sheets(dir);
    kinds_sheet(dir);
    attacks_sheet(dir, false);
    attacks_sheet(dir, true);
    // The parts cover styles 0 to 7, 8 to 14 and 15 to 21, the whole range with no overlap.
    for (int first : {0, 8, 15}) attacks_sheet(dir, true, first, first == 0 ? 7 : first + 6);  // near enough to judge
    // This one needs an offscreen renderer. It runs last, so when it cannot open one the sheets
    // above have already been made.
    if (!arena_sheet(dir)) return 1;
    std::printf("sheets written to %s\n", dir.string().c_str());
    return 0;
}
