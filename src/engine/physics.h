// The room's Box2D world behind a small interface: the pixel scale, bodies for instances, contacts.
#pragma once

#include <memory>
#include <utility>
#include <cstdint>
#include <vector>

#include "engine/geometry.h"

class b2Body;
class b2World;

namespace engine {

struct Instance;

/// 10 pixels a metre: Box2D's cap of 2 m per step is then 20 pixels per frame, the fighters'
/// vertical speed limit, so a blow's huge impulse moves a body no further than that per frame.
constexpr double pixels_per_metre = 10.0;
constexpr double frames_per_second = 30.0;
/// World gravity in metres per second squared (y grows downward). With the fighters' mass it gives
/// a jump of about 130 pixels that lands after about 25 frames.
constexpr double world_gravity = 110.0;
/// Impacts slower than this (metres per second) do not bounce. Two frames of this gravity's pull:
/// Box2D's own 1 m/s is less than one frame's (3.7), so a body with any restitution resting on the
/// ground would bounce on it every frame, never settle and never sleep.
constexpr double restitution_threshold = 2 * world_gravity / frames_per_second;

/// One fixture and its body. Density 0 makes the body static, as while editing.
struct BodySpec {
    enum class Type { polygon, circle } type = Type::polygon;
    std::vector<Vec2> points;    ///< polygon corners in pixels from the instance origin (convex, at most 8)
    double radius = 0;           ///< circle radius in pixels, centred on the origin
    double density = 1;          ///< kilograms per square metre; 0 = static
    double mass = 0;             ///< when above 0, the body's mass in kilograms whatever its density
    double restitution = 0.1;
    double friction = 0.2;
    double linear_damping = 0.1;
    double angular_damping = 0.1;
    int group = 0;               ///< Box2D collision group: same positive group always collides, negative never
    /// Outside a shared group, two bodies meet when each one's category is in the other's mask.
    uint16_t category = 0x0001;
    uint16_t mask = 0xFFFF;
    bool fixed_rotation = false;
    bool sensor = false;         ///< reports contacts but does not push
    bool bullet = false;         ///< continuous collision against other moving bodies

    static BodySpec box(double left, double top, double right, double bottom);
};

/// An instance's body in the room's world, in the world's units (metres, radians, seconds);
/// `Instance` turns them into the game's. Empty until `Physics::create_body` fills it; the room
/// frees the body when its instance leaves.
class Body {
public:
    Body() = default;
    explicit operator bool() const { return body_ != nullptr; }
    /// Static bodies never move under the physics step.
    bool is_static() const { return static_; }

    Vec2 position() const;  ///< metres
    double angle() const;   ///< radians, clockwise on screen (Box2D's y points down the screen)
    Vec2 velocity() const;  ///< metres per second
    void set_velocity(Vec2 v);
    double angular_velocity() const;  ///< radians per second, clockwise on screen
    void set_angular_velocity(double radians_per_second);
    void apply_force(Vec2 force, Vec2 at_metres);
    void apply_impulse(Vec2 impulse, Vec2 at_metres);
    void set_transform(Vec2 metres, double radians);
    /// Takes the body out of the world's contacts at once (a destroyed instance).
    void disable();

private:
    friend class Physics;
    Body(b2Body* b, bool is_static) : body_(b), static_(is_static) {}
    b2Body* body_ = nullptr;
    bool static_ = false;
};

class Physics {
public:
    Physics();
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    /// Makes a body for the instance at its position and angle, and wakes the resting bodies it
    /// meets (as moving a body does), so that a piece made over a fighter at rest still reaches it.
    Body create_body(Instance& inst, const BodySpec& spec);
    void destroy_body(Body& body);

    /// One fixed step of 1/30 s, then the touching pairs in which at least one side wants contacts.
    void step();

    /// The instances whose bodies' bounding boxes (a pixel or so larger than the fixture) meet the
    /// area, found through the world's broad phase; `out` is cleared first and kept by the caller so
    /// that asking every frame allocates nothing. In no particular order.
    void query(const Rect& area, std::vector<Instance*>& out);

    /// The pairs whose bodies touch after the last step, in the world's contact order.
    const std::vector<std::pair<Instance*, Instance*>>& touching() const { return touching_; }

    /// The Box2D world itself, for benchmarks that compare against it; the game never needs it.
    b2World& world() { return *world_; }

private:
    std::unique_ptr<b2World> world_;
    std::vector<std::pair<Instance*, Instance*>> touching_;
};

}  // namespace engine
