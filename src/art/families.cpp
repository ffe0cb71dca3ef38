// The 22 fighter families: the plain tintable figure with each pickup weapon, and the eleven skins' looks.
#include "art/fighter_art.h"

namespace art {

namespace {

// Builds a look from six colours in the order skin, torso, arms, legs, boots, hands; they share
// one type, so the compiler cannot catch a swap. The arm and leg colours each go to both halves of
// the limb, and callers then overwrite single parts. Cape, belt, emblem and back pack keep the
// zero alpha that leaves them undrawn.
Costume suit(Color skin, Color top, Color arms, Color legs, Color boots, Color hands) {
    Costume c;
    c.skin = skin;
    c.torso = top;
    c.upper_arm = arms;
    c.forearm = arms;
    c.hand = hands;
    c.thigh = legs;
    c.shin = legs;
    c.boot = boots;
    c.far_shade = 0.78f;
    return c;
}

const Color kTan = rgb(0xe0b48a), kLight = rgb(0xf3cfa8), kBrown = rgb(0xa86f47);

Costume machete_fighter() {  // jungle scout: olive vest, khaki trousers, red bandana
    Costume c = suit(kTan, rgb(0x5f7a34), kTan, rgb(0xb9a06a), rgb(0x4a3524), kTan);
    // Repainting just the upper arm after suit() leaves the forearm in skin colour, which makes a
    // short sleeve.
    c.upper_arm = rgb(0x5f7a34);
    c.head = Headgear::Bandana;
    c.head_a = rgb(0xd8402f);
    c.belt = rgb(0x4a3524);
    return c;
}

Costume dagger_rogue() {  // plum hood and cloak, grey leggings, amber eye glint
    Costume c = suit(kLight, rgb(0x5b3768), rgb(0x5b3768), rgb(0x50545e), rgb(0x2d2a33), rgb(0x2d2a33));
    c.head = Headgear::Hood;
    c.head_a = rgb(0x6d4380);
    c.head_b = rgb(0xffc24a);
    c.belt = rgb(0x2d2a33);
    return c;
}

Costume archer() {  // rust tunic, slate trousers, a teal knit cap with a short tail
    Costume c = suit(kLight, rgb(0xc2622a), rgb(0xc2622a), rgb(0x3e4a5c), rgb(0x2a2320), rgb(0x5a3a22));
    c.forearm = kLight;
    c.head = Headgear::ArcherCap;
    c.head_a = rgb(0x238a86);
    c.head_b = rgb(0xf2e2b8);
    c.belt = rgb(0x5a3a22);
    return c;
}

Costume knight() {  // steel plate, blue-grey, helmet with an orange plume
    // Skin is steel here because draw_fighter paints the neck with it, and draw_body_piece the
    // head; a flesh tone would show between helmet and plate.
    Costume c = suit(rgb(0xa9b3c0), rgb(0x8d99a8), rgb(0xa9b3c0), rgb(0x8d99a8), rgb(0x5d6673), rgb(0x5d6673));
    c.head = Headgear::Helmet;
    c.head_a = rgb(0xa9b3c0);
    c.head_b = rgb(0xf08a24);
    c.torso_r = 5.6f;
    c.emblem = rgb(0x2f4f8a);
    return c;
}

Costume acrobat() {  // teal bodysuit, purple gloves and boots, amber goggles
    Costume c = suit(rgb(0x1fa39a), rgb(0x1fa39a), rgb(0x1fa39a), rgb(0x1fa39a), rgb(0x5a2d82), rgb(0x5a2d82));
    c.head = Headgear::Goggles;
    c.head_a = rgb(0x1fa39a);
    c.head_b = rgb(0xffb52e);
    c.belt = rgb(0x5a2d82);
    // The bands are painted in the belt colour, so a look that turns them on has to set belt as
    // well; its default has zero alpha.
    c.wristbands = true;
    return c;
}

Costume wrestler() {  // bare arms, magenta mask and trunks, yellow boots
    Costume c = suit(kTan, kTan, kTan, kTan, rgb(0xf2c230), kTan);
    // The shin keeps the skin colour from suit(), so the magenta stops at the knee like short
    // trunks.
    c.thigh = rgb(0xc2277a);
    c.head = Headgear::Mask;
    c.head_a = rgb(0xc2277a);
    c.head_b = rgb(0xf7e06a);
    c.belt = rgb(0xf2c230);
    c.wristbands = true;
    c.torso_r = 5.8f;
    return c;
}

Costume boxer() {  // navy shorts, big red gloves, dark hair
    Costume c = suit(kBrown, kBrown, kBrown, kBrown, rgb(0xf4f4f4), rgb(0xd8302c));
    c.thigh = rgb(0x27408b);
    c.head = Headgear::Hair;
    c.head_a = rgb(0x2a1c14);
    c.belt = rgb(0xf4f4f4);
    c.glove_r = 6.2f;
    return c;
}

Costume ninja() {  // midnight suit, red headband
    Costume c = suit(kLight, rgb(0x262b45), rgb(0x262b45), rgb(0x262b45), rgb(0x14172a), rgb(0x14172a));
    c.head = Headgear::NinjaMask;
    c.head_a = rgb(0x262b45);
    c.head_b = rgb(0xe03a3a);
    c.belt = rgb(0xe03a3a);
    // The suit is almost as dark as the default outline 0x1d1f24, so a still darker one keeps the
    // edge readable.
    c.outline = rgb(0x0c0d14);
    return c;
}

Costume beam_hero() {  // violet suit, gold cape and belt, chest star
    Costume c = suit(kLight, rgb(0x4b2a8c), rgb(0x4b2a8c), rgb(0x4b2a8c), rgb(0x2b1752), rgb(0x4b2a8c));
    c.head = Headgear::HeroHair;
    c.head_a = rgb(0x1b1b26);
    c.cape = rgb(0xf0b429);
    c.belt = rgb(0xf0b429);
    c.emblem = rgb(0xf0b429);
    return c;
}

Costume duelist() {  // navy fencing coat with a gold sash, silver hair
    Costume c = suit(kLight, rgb(0x234a6b), rgb(0x234a6b), rgb(0x24262c), rgb(0x14161a), rgb(0xf2f2f2));
    c.head = Headgear::Hair;
    c.head_a = rgb(0xd9dde3);
    c.belt = rgb(0xe0a82e);
    return c;
}

Costume rocket_pilot() {  // white and orange armour, cyan visor, jet pack
    Costume c = suit(rgb(0xeef1f4), rgb(0xeef1f4), rgb(0xf07a2a), rgb(0xeef1f4), rgb(0xf07a2a), rgb(0x3a4250));
    c.head = Headgear::Visor;
    c.head_a = rgb(0xeef1f4);
    c.head_b = rgb(0x49d3ea);
    c.back_pack = rgb(0x8a939f);
    c.emblem = rgb(0x49d3ea);
    c.torso_r = 5.6f;
    return c;
}

// Sets the four parts that differ from row to row. The strip flags and the frame width keep their
// Family defaults, and build() changes them afterwards by index.
Family fam(std::string name, Costume c, Item item, Attack attack) {
    Family f;
    f.name = std::move(name);
    f.costume = c;
    f.item = item;
    f.attack = attack;
    return f;
}

// The position in this list is the style number, so rows must not be reordered or inserted in the
// middle. The patches at the end use fixed indices, and draw_body_piece finds skin n at 10 + n:
// skin 3, the archer, is row 13.
std::vector<Family> build() {
    Costume plain;
    std::vector<Family> v{
        fam("pers", plain, Item::None, Attack::Punch),
        fam("pers_cuchillo", plain, Item::Knife, Attack::Cut),
        fam("pers_arma", plain, Item::Pistol, Attack::Shoot),
        fam("pers_metralleta", plain, Item::Smg, Attack::Shoot),
        fam("pers_lanzallamas", plain, Item::Flamer, Attack::Shoot),
        fam("pers_escopeta", plain, Item::Shotgun, Attack::Shoot),
        fam("pers_espada", plain, Item::Sword, Attack::Cut),
        fam("pers_magnum", plain, Item::Magnum, Attack::Shoot),
        fam("pers_ametralladora", plain, Item::HeavyGun, Attack::Shoot),
        fam("pers_lanzamisiles", plain, Item::Launcher, Attack::Shoot),
        fam("pers_lanzalaser", plain, Item::LaserGun, Attack::Shoot),
        fam("pers_skin1", machete_fighter(), Item::Machete, Attack::Cut),
        fam("pers_skin2", dagger_rogue(), Item::Dagger, Attack::Cut),
        fam("pers_skin3", archer(), Item::Bow, Attack::Bow),
        fam("pers_skin4", knight(), Item::BigSword, Attack::Cut),
        fam("pers_skin5", acrobat(), Item::None, Attack::Throw),
        fam("pers_skin6", wrestler(), Item::None, Attack::Punch),
        fam("pers_skin7", boxer(), Item::None, Attack::Punch),
        fam("pers_skin8", ninja(), Item::Star, Attack::Throw),
        fam("pers_skin9", beam_hero(), Item::None, Attack::Gaze),
        fam("pers_skin10", duelist(), Item::LightSword, Attack::Cut),
        fam("pers_skin11", rocket_pilot(), Item::WristRocket, Attack::Throw),
    };
    // Row 13 is pers_skin3, the one family with the Bow attack.
    v[13].has_loosed = true;
    // Row 19 is pers_skin9, the one family with the Gaze attack.
    v[19].has_strikes = false;
    // These rows get 40 more pixels in front of the fighter. draw_fighter and muzzle_of derive the
    // hold's right limit from the width, so it moves from 123 to 163 with it.
    for (int long_gun : {3, 4, 5, 7, 8, 9, 10}) v[static_cast<size_t>(long_gun)].frame_w = 168;
    return v;
}

}  // namespace

// The table is built on the first call and then kept for the whole run, so references to its rows
// stay valid.
const std::vector<Family>& families() {
    static const std::vector<Family> table = build();
    return table;
}

}  // namespace art
