// Instance helpers: timers, drawing its sprite, its collision shape and its body in game units.
#include "engine/instance.h"

#include <cmath>

#include "engine/game.h"
#include "engine/room.h"

namespace engine {

namespace {
// Metres per second to pixels per frame, and back.
constexpr double speed_scale = pixels_per_metre / frames_per_second;

// The float rounding Box2D applies to what it is given, kept here so nothing changes on the way.
Vec2 metres(double px, double py) {
    return {static_cast<float>(px / pixels_per_metre), static_cast<float>(py / pixels_per_metre)};
}
Vec2 as_float(double x, double y) { return {static_cast<float>(x), static_cast<float>(y)}; }
}  // namespace

// Any positive delay becomes at least one frame: 0.2 gives 1 and 2.5 gives 3. NaN fails the
// comparison and turns the timer off.
void Instance::set_timer(int n, double frames) {
    if (n < 0 || n >= timer_count) return;
    timer[n] = frames > 0 ? static_cast<int>(std::ceil(frames)) : -1;
    if (timer[n] > 0 && room) room->timer_set(*this);
}

void Instance::on_step() {
    if (room) room->has_no_step(*this);  // this kind has no step handler: the room stops asking
}

void Instance::destroy() { room->destroy(*this); }

void Instance::draw_self() {
    if (sprite_index < 0) return;
    // Rounds down rather than towards zero, which matters once a negative image_speed takes the
    // index below 0: -0.5 becomes frame -1, where a plain cast would give 0.
    game->canvas().sprite(sprite_index, static_cast<int>(std::floor(image_index)), x, y, image_xscale, image_yscale,
                          image_angle, image_blend, image_alpha);
}

std::optional<Shape> Instance::shape_at(double px, double py) const {
    int mask = mask_index >= 0 ? mask_index : sprite_index;
    if (mask < 0 || !game->sprites.has(mask)) return std::nullopt;
    const SpriteMeta& s = game->sprites[mask];
    // Edges are taken relative to the sprite's origin, so scaling and turning leave the origin
    // itself at (px, py).
    double l = s.box_left - s.origin_x, t = s.box_top - s.origin_y;
    double r = s.box_right - s.origin_x, b = s.box_bottom - s.origin_y;
    if (image_angle == 0) {
        double x1 = px + l * image_xscale, x2 = px + r * image_xscale;
        double y1 = py + t * image_yscale, y2 = py + b * image_yscale;
        // A negative scale mirrors the box and swaps its edges: with px 100, l -12, r 20 and
        // image_xscale -1, x1 is 112 and x2 is 80, so the smaller has to be picked again.
        return Shape::rectangle(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    }
    return Shape::polygon({{l, t}, {r, t}, {r, b}, {l, b}}, px, py, image_xscale, image_yscale, image_angle);
}

double Instance::phy_speed_x() const { return body ? body.velocity().x * speed_scale : 0.0; }
double Instance::phy_speed_y() const { return body ? body.velocity().y * speed_scale : 0.0; }

void Instance::set_phy_speed(double sx, double sy) {
    if (!body) return;
    // Divides by the factor that phy_speed_x and phy_speed_y multiply by, so a speed reads back as
    // it was set, up to float rounding.
    body.set_velocity(as_float(sx / speed_scale, sy / speed_scale));
}

// The body's angle runs opposite to image_angle, hence the minus here, in set_phy_angular_speed
// and in set_rotation.
double Instance::phy_angular_speed() const { return body ? -radtodeg(body.angular_velocity()) : 0.0; }

void Instance::set_phy_angular_speed(double degrees_per_second) {
    if (body) body.set_angular_velocity(-degtorad(degrees_per_second));
}

void Instance::apply_force(double px, double py, double fx, double fy) {
    if (!body) return;
    // Only the point of attack is converted to metres; the force keeps its number.
    body.apply_force(as_float(fx, fy), metres(px, py));
}

void Instance::apply_impulse(double px, double py, double ix, double iy) {
    if (!body) return;
    body.apply_impulse(as_float(ix, iy), metres(px, py));
}

void Instance::move_to(double px, double py) {
    x = px;
    y = py;
    // The body keeps its own angle, and x and y keep the full doubles while the body gets them
    // rounded to float.
    if (body) body.set_transform(metres(px, py), body.angle());
    room->moved(*this);
}

void Instance::set_rotation(double degrees) {
    image_angle = degrees;
    // The position comes from the body already in metres, so it must not go through metres()
    // again.
    if (body) body.set_transform(body.position(), -degtorad(degrees));
    room->moved(*this);
}

}  // namespace engine
