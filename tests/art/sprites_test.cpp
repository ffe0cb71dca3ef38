// The sprite table and every drawn frame: sizes, content where it belongs, emptiness where it does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "art/art.h"

namespace {

// Checks the sprite table first, then draws frames and measures their pixels by opacity, bounds,
// colour and difference from one another. A name becomes an id through sprite_id(), and that id
// both indexes art::sprites() and selects the picture in draw_sprite_frame(). Pixels are packed
// with alpha in the top byte, and solid() and solid_box() keep the soft shadow out of the
// measurements. The tests only read the table and draw their own images, so they can run in any
// order.
uint32_t alpha(uint32_t p) { return p >> 24; }

/// Pixels that are part of the picture itself, not its soft shadow (which stays below this).
bool solid(uint32_t p) { return alpha(p) > 90; }

// Starts inside out, with huge minimums and maximums of -1, so the first solid pixel sets all four
// bounds. x1 and y1 are the last solid column and row, not one past them. If nothing is solid,
// count stays 0 and the bounds stay inside out.
struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    long count = 0;
    double sum_x = 0;
};

/// The solid pixels' bounds, optionally only within columns [x_from, x_to).
Box solid_box(const art::Image& img, int x_from = 0, int x_to = 1 << 30) {
    // The column range is cut to the image, so the default upper limit simply means the full
    // width. The bounds stay in whole-image coordinates even when a strip is searched.
    Box b;
    for (int y = 0; y < img.h; ++y)
        for (int x = std::max(0, x_from); x < std::min(img.w, x_to); ++x)
            if (solid(img.rgba[static_cast<size_t>(y) * img.w + x])) {
                b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y), b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
                ++b.count;
                b.sum_x += x;
            }
    return b;
}

// Searching backwards from position 0 can match only at the start, so this is a prefix test.
bool is_fighter(const std::string& name) { return name.rfind("pers", 0) == 0; }

// Pixels lie row by row: in an image 128 wide, (5, 2) is entry 2 * 128 + 5 = 261. There is no
// range check, so callers must keep x and y inside the image.
uint32_t at(const art::Image& img, int x, int y) { return img.rgba[static_cast<size_t>(y) * img.w + x]; }

// ---- the table ----

struct Expected {
    const char* name;
    // In order: frame count, size, origin, then the box as left, top, right and bottom. Right and
    // bottom are edges, not last pixels: a block 48 wide has a box from 0 to 48.
    int frames, w, h, ox, oy, l, t, r, b;
};

class SpriteTable : public ::testing::TestWithParam<Expected> {};

TEST_P(SpriteTable, DeclaresFramesSizeOriginAndBox) {
    const Expected& e = GetParam();
    int id = art::sprite_id(e.name);
    // An unknown name gives -1, which must not reach the index below, so the test stops here.
    ASSERT_GE(id, 0) << e.name << " is missing from the sprite table";
    const art::SpriteInfo& s = art::sprites()[id];
    EXPECT_EQ(s.frames, e.frames);
    EXPECT_EQ(s.width, e.w);
    EXPECT_EQ(s.height, e.h);
    EXPECT_EQ(s.origin_x, e.ox);
    EXPECT_EQ(s.origin_y, e.oy);
    EXPECT_EQ(s.box_left, e.l);
    EXPECT_EQ(s.box_top, e.t);
    EXPECT_EQ(s.box_right, e.r);
    EXPECT_EQ(s.box_bottom, e.b);
}

/// A case reads as its name in test listings and failures.
void PrintTo(const Expected& c, std::ostream* os) { *os << std::string(c.name); }

// Fighter rows share one origin and one box whatever their pose or frame width, so a change of
// pose does not shift the body. Measured from the origin, the box runs from -15 to 15 across and
// from -42 to 42 down.
INSTANTIATE_TEST_SUITE_P(
    Art, SpriteTable,
    ::testing::Values(Expected{"pers_corriendo", 8, 128, 128, 64, 64, 49, 22, 79, 106},
                      Expected{"pers_parado", 4, 128, 128, 64, 64, 49, 22, 79, 106},
                      Expected{"pers_saltando", 2, 128, 128, 64, 64, 49, 22, 79, 106},
                      Expected{"pers_cayendo", 4, 128, 128, 64, 64, 49, 22, 79, 106},
                      Expected{"pers_pegando", 8, 128, 128, 64, 64, 49, 22, 79, 106},
                      Expected{"pers_pegando_parado", 3, 128, 128, 64, 64, 49, 22, 79, 106},
                      Expected{"pers_pegando_saltando", 3, 128, 128, 64, 64, 49, 22, 79, 106},
                      // the long guns' frames reach further in front; the origin and the body stay
                      Expected{"pers_lanzallama_pegando_parado", 3, 168, 128, 64, 64, 49, 22, 79, 106},
                      Expected{"pers_lanzallama_pegando_saltando", 3, 168, 128, 64, 64, 49, 22, 79, 106},
                      Expected{"pers_lanzalaser_parado", 4, 168, 128, 64, 64, 49, 22, 79, 106},
                      Expected{"pers_arma_pegando_parado", 3, 128, 128, 64, 64, 49, 22, 79, 106},
                      Expected{"pers_skin3_soltando", 8, 128, 128, 64, 64, 49, 22, 79, 106},
                      Expected{"pers_skin3_soltando_parado", 3, 128, 128, 64, 64, 49, 22, 79, 106},
                      Expected{"pers_skin3_soltando_saltando", 3, 128, 128, 64, 64, 49, 22, 79, 106},
                      Expected{"pers_skin9_pegando", 2, 128, 128, 64, 64, 49, 22, 79, 106},
                      Expected{"bloque_normal", 5, 48, 48, 0, 0, 0, 0, 48, 48},
                      Expected{"bloque_normal2", 5, 48, 48, 0, 0, 0, 0, 48, 48},
                      Expected{"bloque_pinche", 5, 48, 48, 0, 0, 0, 0, 48, 48},
                      Expected{"pinche2", 5, 48, 48, 0, 0, 0, 0, 48, 48},
                      Expected{"fondo", 5, 1280, 720, 0, 0, 0, 0, 1280, 720},
                      Expected{"palanca_mov", 2, 200, 200, 100, 100, 0, 0, 200, 200},
                      Expected{"palanca_golpes", 1, 180, 180, 90, 90, 0, 0, 180, 180},
                      Expected{"boton_volver", 1, 80, 80, 40, 40, 0, 0, 80, 80},
                      Expected{"corona", 1, 48, 36, 24, 18, 0, 0, 48, 36},
                      Expected{"contr_pos_jugadores", 1, 48, 48, 24, 0, 0, 0, 48, 48},
                      Expected{"moneda", 1, 32, 32, 16, 16, 0, 0, 32, 32}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpriteTable, EveryStyleHasItsPoses) {
    const char* families[] = {"pers", "pers_cuchillo", "pers_arma", "pers_metralleta", "pers_lanzallamas",
                              "pers_escopeta", "pers_espada", "pers_magnum", "pers_ametralladora",
                              "pers_lanzamisiles", "pers_lanzalaser", "pers_skin1", "pers_skin2", "pers_skin3",
                              "pers_skin4", "pers_skin5", "pers_skin6", "pers_skin7", "pers_skin8", "pers_skin9",
                              "pers_skin10", "pers_skin11"};
    // Copied into a std::string because two plain character pointers cannot be joined with +.
    for (std::string f : families) {
        // These checks do not stop at the first failure, so one run lists each missing pose.
        for (const char* pose : {"_corriendo", "_parado", "_saltando", "_cayendo", "_pegando"})
            EXPECT_GE(art::sprite_id(f + pose), 0) << f + pose;
        // This style has no standing or jumping strike; the next test requires those names to be
        // absent.
        if (f == "pers_skin9") continue;
        // The strike poses of this family are spelled without the final s, while its other poses
        // keep it. Building the name from f alone would look for sprites that must not exist.
        std::string strikes = f == "pers_lanzallamas" ? "pers_lanzallama" : f;
        EXPECT_GE(art::sprite_id(strikes + "_pegando_parado"), 0) << strikes;
        EXPECT_GE(art::sprite_id(strikes + "_pegando_saltando"), 0) << strikes;
    }
}

// These names follow the usual pattern but must stay out of the table. They mirror the exceptions
// made in the test above, so a change to one needs a change to the other.
TEST(SpriteTable, HasNoSpritesTheGameNeverAsksFor) {
    for (const char* name : {"pers_skin9_pegando_parado", "pers_skin9_pegando_saltando",
                             "pers_lanzallamas_pegando_parado", "pers_lanzallamas_pegando_saltando",
                             "pers_soltando", "pers_skin1_soltando"})
        EXPECT_EQ(art::sprite_id(name), -1) << name;
}

TEST(SpriteTable, NamesAreUniqueAndIdsRoundTrip) {
    std::set<std::string> seen;
    const auto& t = art::sprites();
    for (size_t i = 0; i < t.size(); ++i) {
        // insert() reports false in second when the name was already there.
        EXPECT_TRUE(seen.insert(t[i].name).second) << "duplicate " << t[i].name;
        // An id is the position in the table, so looking up an entry's name must lead back to its
        // own index.
        EXPECT_EQ(art::sprite_id(t[i].name), static_cast<int>(i)) << t[i].name;
        EXPECT_GE(t[i].frames, 1) << t[i].name;
    }
    EXPECT_EQ(art::sprite_id("no_such_sprite"), -1);
    EXPECT_EQ(art::sprite_id(""), -1);
    // -1 is what a failed lookup returns, and the table's size is the first id past its end. Both
    // must give an empty picture, so an unchecked lookup result can be passed on.
    EXPECT_EQ(art::draw_sprite_frame(-1, 0).rgba.size(), 0u);
    EXPECT_EQ(art::draw_sprite_frame(static_cast<int>(t.size()), 0).rgba.size(), 0u);
}

// ---- every frame of every sprite ----

class EverySprite : public ::testing::TestWithParam<int> {};

TEST_P(EverySprite, DrawsEveryFrameWithContentInside) {
    const art::SpriteInfo& s = art::sprites()[GetParam()];
    art::Image previous;
    for (int f = 0; f < s.frames; ++f) {
        art::Image img = art::draw_sprite_frame(GetParam(), f);
        // A wrong size ends the test at once, because the corner reads further down take their
        // positions from the table and would fall outside a smaller image.
        ASSERT_EQ(img.w, s.width) << s.name << " frame " << f;
        ASSERT_EQ(img.h, s.height) << s.name << " frame " << f;
        ASSERT_EQ(img.rgba.size(), static_cast<size_t>(s.width) * s.height);
        Box b = solid_box(img);
        // More than one percent of the frame must be solid: over 163 pixels for a frame of 128 by
        // 128.
        EXPECT_GT(b.count, static_cast<long>(s.width) * s.height / 100) << s.name << " frame " << f << " is nearly empty";
        // The margin is asked of fighters alone, since blocks and backgrounds fill their frames to
        // the edge.
        if (is_fighter(s.name)) {
            // nothing may be cut off by the frame's edge: the outermost pixels stay clear
            EXPECT_GT(b.x0, 0) << s.name << " frame " << f << " touches the left edge";
            EXPECT_GT(b.y0, 0) << s.name << " frame " << f << " touches the top edge";
            EXPECT_LT(b.x1, s.width - 1) << s.name << " frame " << f << " touches the right edge";
            EXPECT_LT(b.y1, s.height - 1) << s.name << " frame " << f << " touches the bottom edge";
            // Stricter than the bounds above: alpha must be exactly 0, so not even the faint
            // shadow may reach a corner. The first pair spells out its type so that the bare
            // braces after it can be read as pairs.
            for (auto [cx, cy] : {std::pair{0, 0}, {s.width - 1, 0}, {0, s.height - 1}, {s.width - 1, s.height - 1}}) {
                EXPECT_EQ(alpha(at(img, cx, cy)), 0u) << s.name << " frame " << f << " corner " << cx << "," << cy;
            }
        }
        // Each frame is compared with the one just before it, so an animation must change at every
        // step, though it may return to an earlier picture later.
        if (f > 0) {
            EXPECT_NE(img.rgba, previous.rgba) << s.name << " frames " << f - 1 << " and " << f << " are the same";
        }
        // Moved rather than copied to spare a large buffer; img is not read again before the next
        // round declares a new one.
        previous = std::move(img);
    }
}

TEST_P(EverySprite, DrawsTheSamePixelsEveryTimeAndWrapsFrames) {
    const art::SpriteInfo& s = art::sprites()[GetParam()];
    art::Image a = art::draw_sprite_frame(GetParam(), 0);
    art::Image b = art::draw_sprite_frame(GetParam(), 0);
    // One past the last frame: for a sprite of 8 frames, frame 8 must be frame 0 again.
    art::Image wrapped = art::draw_sprite_frame(GetParam(), s.frames);
    EXPECT_EQ(a.rgba, b.rgba) << s.name << " is not deterministic";
    EXPECT_EQ(a.rgba, wrapped.rgba) << s.name << ": frame " << s.frames << " should wrap to frame 0";
}

// The range excludes its end, so the ids run from 0 to the last table entry and a new sprite is
// tested without any change here. Sprite names become test names and so must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Art, EverySprite, ::testing::Range(0, static_cast<int>(art::sprites().size())),
                         [](const auto& info) { return art::sprites()[info.param].name; });

// ---- what each kind of picture must look like ----

TEST(FighterArt, StandsWithHeadAndFeetWhereTheGameExpectsThem) {
    for (const auto& s : art::sprites()) {
        // Strike and release poses made while standing also contain "_parado", so they have to be
        // ruled out by name; their bodies may lean.
        if (!is_fighter(s.name) || s.name.find("_parado") == std::string::npos || s.name.find("_peg") != std::string::npos ||
            s.name.find("_soltando") != std::string::npos)
            continue;
        for (int f = 0; f < s.frames; ++f) {
            art::Image img = art::draw_sprite_frame(art::sprite_id(s.name), f);
            Box b = solid_box(img);
            Box head = solid_box(img, 56, 72);  // a held blade may rise beside the head
            // The head's top may lie in rows 11 to 19 and the lowest solid row in 103 to 109,
            // around the bottom of the collision box at 106.
            EXPECT_NEAR(head.y0, 15, 4) << s.name << " frame " << f << ": head top";
            EXPECT_NEAR(b.y1, 106, 3) << s.name << " frame " << f << ": feet";
            // Below the chest, where the held items do not reach: a long gun may lie far in front.
            double sx = 0;
            long n = 0;
            for (int y = 70; y < img.h; ++y)
                for (int x = 0; x < img.w; ++x)
                    if (solid(at(img, x, y))) sx += x, ++n;
            // With no solid pixel from row 70 down, the mean below would divide zero by zero.
            ASSERT_GT(n, 0) << s.name;
            EXPECT_NEAR(sx / n, 64, 10) << s.name << " frame " << f << ": body off centre";
        }
    }
}

struct Look {
    const char* sprite;
    bool tinted;  // drawn near-white for the slot colour to tint
};

class FighterLook : public ::testing::TestWithParam<Look> {};

TEST_P(FighterLook, IsLightForTintingOrInItsOwnColours) {
    art::Image img = art::draw_sprite_frame(art::sprite_id(GetParam().sprite), 0);
    long n = 0, light = 0, dark = 0, coloured = 0;
    for (uint32_t p : img.rgba) {
        // Leaves out the shadow and the softened rim, whose colours are not the fighter's own.
        if (alpha(p) < 250) continue;
        int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
        // The weakest channel tells whether a pixel is light, the strongest whether it is dark,
        // and the gap between them how colourful it is. (220, 215, 210) is light; (200, 120, 90)
        // has a gap of 110 and is coloured, neither light nor dark.
        int hi = std::max({r, g, b}), lo = std::min({r, g, b});
        ++n;
        light += lo >= 195;
        dark += hi <= 60;
        coloured += hi - lo >= 60;
    }
    // Needs enough pixels for the shares below to mean something, as they are worked out in whole
    // numbers.
    ASSERT_GT(n, 500);
    EXPECT_GT(dark, n / 10) << "no dark outline";
    if (GetParam().tinted) {
        // Of 3000 opaque pixels, more than 900 must be light and fewer than 150 coloured.
        EXPECT_GT(light, n * 3 / 10) << "a tinted fighter must be mostly near-white";
        EXPECT_LT(coloured, n / 20) << "a tinted fighter must not carry its own colours";
    } else {
        EXPECT_LT(light, n / 4) << "a skin must wear its own colours, not the tintable white";
    }
}

/// A case reads as its name in test listings and failures.
void PrintTo(const Look& c, std::ostream* os) { *os << std::string(c.sprite); }

INSTANTIATE_TEST_SUITE_P(
    Art, FighterLook,
    ::testing::Values(Look{"pers_parado", true}, Look{"pers_cuchillo_parado", true}, Look{"pers_arma_parado", true},
                      Look{"pers_metralleta_parado", true}, Look{"pers_lanzallamas_parado", true},
                      Look{"pers_escopeta_parado", true}, Look{"pers_espada_parado", true},
                      Look{"pers_magnum_parado", true}, Look{"pers_ametralladora_parado", true},
                      Look{"pers_lanzamisiles_parado", true}, Look{"pers_lanzalaser_parado", true},
                      Look{"pers_skin1_parado", false}, Look{"pers_skin2_parado", false},
                      Look{"pers_skin3_parado", false}, Look{"pers_skin4_parado", false},
                      Look{"pers_skin5_parado", false}, Look{"pers_skin6_parado", false},
                      Look{"pers_skin7_parado", false}, Look{"pers_skin8_parado", false},
                      Look{"pers_skin9_parado", false}, Look{"pers_skin10_parado", false},
                      Look{"pers_skin11_parado", false}),
    [](const auto& info) { return std::string(info.param.sprite); });

TEST(FighterArt, EveryStyleLooksDifferent) {
    std::vector<art::Image> looks;
    // Takes the plain standing pose of each style. The size test must come before compare(): on a
    // shorter name, size() - 7 would wrap round to a huge position and compare() would throw.
    for (const auto& s : art::sprites())
        if (is_fighter(s.name) && s.name.size() > 7 && s.name.compare(s.name.size() - 7, 7, "_parado") == 0 &&
            s.name.find("_peg") == std::string::npos && s.name.find("_soltando") == std::string::npos)
            looks.push_back(art::draw_sprite_frame(art::sprite_id(s.name), 0));
    // One look for each family listed in EveryStyleHasItsPoses. A new style changes this number,
    // and a smaller one would mean the filter above had missed some.
    ASSERT_EQ(looks.size(), 22u);
    for (size_t i = 0; i < looks.size(); ++i)
        for (size_t j = i + 1; j < looks.size(); ++j) {
            if (looks[i].w != looks[j].w) continue;  // frames of other sizes differ anyway
            long differ = 0;
            for (size_t k = 0; k < looks[i].rgba.size(); ++k) differ += looks[i].rgba[k] != looks[j].rgba[k];
            // 150 pixels are just under one percent of a frame of 128 by 128, so a different held
            // item can be enough while a few stray pixels are not.
            EXPECT_GT(differ, 150) << "styles " << i << " and " << j << " look alike";
        }
}

TEST(ArenaArt, PlainBlocksFillTheirCellAndSpikesLeaveGaps) {
    // The five frames of these sprites are the five themes; messages count them from 1.
    for (int th = 0; th < 5; ++th) {
        for (const char* name : {"bloque_normal", "bloque_normal2"}) {
            art::Image img = art::draw_sprite_frame(art::sprite_id(name), th);
            // Stops at the first hole, as a see-through block could otherwise print up to 2304
            // failures.
            for (uint32_t p : img.rgba) ASSERT_EQ(alpha(p), 255u) << name << " theme " << th + 1 << " has a hole";
        }
        art::Image spikes = art::draw_sprite_frame(art::sprite_id("bloque_pinche"), th);
        EXPECT_EQ(alpha(at(spikes, 0, 0)), 0u) << "between the spikes stays empty";
        // The middle of the bottom row, in a block 48 pixels high.
        EXPECT_EQ(alpha(at(spikes, 24, 47)), 255u) << "the spike block stands on a solid base";
        art::Image core = art::draw_sprite_frame(art::sprite_id("pinche2"), th);
        EXPECT_EQ(alpha(at(core, 0, 0)), 0u);
        EXPECT_EQ(alpha(at(core, 24, 24)), 255u);
    }
}

TEST(ArenaArt, EveryThemeHasItsOwnColours) {
    for (const char* name : {"bloque_normal", "bloque_normal2", "bloque_pinche", "pinche2", "fondo"}) {
        int id = art::sprite_id(name);
        for (int a = 0; a < 5; ++a)
            for (int b = a + 1; b < 5; ++b) {
                art::Image ia = art::draw_sprite_frame(id, a), ib = art::draw_sprite_frame(id, b);
                // One pixel stands for the whole theme: halfway across and three quarters down,
                // which is (24, 36) in a block and (640, 540) in a background. Redrawing the
                // detail at that spot can make two themes meet there even if they differ
                // elsewhere.
                uint32_t pa = at(ia, ia.w / 2, ia.h * 3 / 4), pb = at(ib, ib.w / 2, ib.h * 3 / 4);
                // The mask drops alpha, so two themes must differ in colour and not just in
                // opacity.
                EXPECT_NE(pa & 0xffffff, pb & 0xffffff) << name << " themes " << a + 1 << " and " << b + 1;
            }
    }
}

TEST(ArenaArt, BackgroundsCoverTheWholeView) {
    for (int th = 0; th < 5; ++th) {
        art::Image img = art::draw_sprite_frame(art::sprite_id("fondo"), th);
        // Counts the pixels that are not fully opaque instead of stopping at the first, so a
        // failure shows how large the gap is.
        long holes = std::count_if(img.rgba.begin(), img.rgba.end(), [](uint32_t p) { return alpha(p) != 255; });
        EXPECT_EQ(holes, 0) << "background " << th + 1;
    }
}

TEST(ControlsArt, AreSolidAtTheirOriginAndEmptyInTheCorners) {
    for (const char* name : {"palanca_mov", "palanca_golpes", "boton_volver", "moneda", "corona"}) {
        int id = art::sprite_id(name);
        const art::SpriteInfo& s = art::sprites()[id];
        for (int f = 0; f < s.frames; ++f) {
            art::Image img = art::draw_sprite_frame(id, f);
            // The origin of each of these sprites is the centre of its frame, for example (24, 18)
            // in the crown of 48 by 36.
            EXPECT_EQ(alpha(at(img, s.origin_x, s.origin_y)), 255u) << name << " frame " << f;
            // Reads the top left corner here and the bottom right one next; even a trace of shadow
            // there would fail.
            EXPECT_EQ(alpha(at(img, 0, 0)), 0u) << name << " frame " << f;
            EXPECT_EQ(alpha(at(img, s.width - 1, s.height - 1)), 0u) << name << " frame " << f;
        }
    }
}

TEST(ControlsArt, PushedPadMovesItsKnobToTheRight) {
    int id = art::sprite_id("palanca_mov");
    art::Image rest = art::draw_sprite_frame(id, 0), pushed = art::draw_sprite_frame(id, 1);
    // Averages the columns of opaque pixels whose green value is above 225. Without any such pixel
    // it returns -1, which fails both checks below instead of dividing by zero.
    auto knob_x = [](const art::Image& img) {  // the knob is the brightest part of the pad
        double sx = 0, n = 0;
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x)
                if (((at(img, x, y) >> 8) & 255) > 225 && alpha(at(img, x, y)) == 255) sx += x, n += 1;
        return n > 0 ? sx / n : -1.0;
    };
    // The pad is 200 wide, so a knob at rest sits around column 100. Pushed, its mean must pass
    // 130, a shift of about 30 pixels or more.
    EXPECT_NEAR(knob_x(rest), 100, 4);
    EXPECT_GT(knob_x(pushed), 130);
}

}  // namespace
