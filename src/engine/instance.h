// The base of every entity kind: identity, position, sprite state, timers, body and handlers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/fields.h"
#include "engine/geometry.h"
#include "engine/physics.h"
#include "engine/ref.h"

namespace engine {

class Game;
class Room;
struct AsyncReply;

constexpr int timer_count = 12;

struct Instance {
    virtual ~Instance() = default;

    // --- identity, set by the room before `on_create` ---
    int code = -1;       ///< the kind's fixed code (see the kinds registry)
    int64_t id = 0;      ///< number unique within a run, shown in dumps and used by scripts
    Handle handle;       ///< this instance's own handle
    Game* game = nullptr;
    Room* room = nullptr;
    bool destroyed = false;  ///< set once by Room::destroy; the instance leaves the room at the end of the frame

    // --- place and look ---
    double x = 0, y = 0;        ///< room pixels; for bodies, kept in step with the body after each physics step
    double xstart = 0, ystart = 0;
    int depth = 0;              ///< drawing order: higher depth is drawn first (further back)
    bool visible = true;
    bool solid = false;         ///< solid instances are the ground and walls of the collision queries
    /// Set in `on_create` by a kind without a body that stays where it was made (a spawn marker): the
    /// room files it in its query grid as it does static bodies, so finding it costs the same however
    /// many there are. Such an instance moves only through `move_to` (or tells `Room::moved`).
    bool fixed_in_place = false;
    int sprite_index = -1;      ///< sprite id in the game's sprite bank, -1 none
    int mask_index = -1;        ///< sprite whose collision box is the shape; -1 = the sprite's own
    double image_index = 0;     ///< current frame (fractional while animating)
    double image_speed = 1;     ///< frames advanced per game frame; negative runs backwards
    double image_xscale = 1, image_yscale = 1;
    double image_angle = 0;     ///< degrees, counter-clockwise on screen
    Color image_blend = c_white;
    double image_alpha = 1;

    /// Countdown timers in frames: -1 is off; a running timer fires `on_timer(n)` once when it reaches 0.
    /// Start them with `set_timer` (the room runs only the timers it was told of); read them freely.
    std::array<int, timer_count> timer{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

    /// The physics body in the room's world; empty for instances without one. Set it from
    /// `room->physics().create_body`; the room frees it when the instance leaves.
    Body body;

    // --- handlers; each is called by the room or the game loop, never by other entities ---
    /// Right after creation, with the position set. May create and destroy instances.
    virtual void on_create() {}
    /// Once per frame after the timers, in creation order. (The base one tells the room that the
    /// kind has none, so an override must not call it.)
    virtual void on_step();
    /// When timer n expires. Restarting means setting it again.
    virtual void on_timer(int /*n*/) {}
    /// Once per frame for every other instance whose body touches this one's, after the physics step,
    /// for kinds whose `wants_contacts` says so. Must not assume the other survives the call.
    virtual void on_contact(Instance& /*other*/) {}
    /// Draws the instance; the default draws its sprite.
    virtual void on_draw() { draw_self(); }
    /// Exactly once, when the instance is destroyed (not when its room ends).
    virtual void on_destroy() {}
    /// After every instance of a newly entered room has been created.
    virtual void on_room_start() {}
    /// When the room is left, before its instances go. Must not create instances.
    virtual void on_room_end() {}
    /// Every frame in which the collision box lies entirely outside the room.
    virtual void on_outside_room() {}
    /// A reply to a request or dialog, between frames. Compare its handle with the one kept.
    virtual void on_async(const AsyncReply& /*reply*/) {}
    /// Lists the kind's own fields under their own names (dump and script `set`).
    virtual void fields(FieldVisitor& /*v*/) {}
    /// Whether `on_outside_room` is wanted. Asked once, when the instance is created.
    virtual bool wants_outside_event() const { return false; }
    /// Whether `on_contact` is wanted. Asked once, when the instance is created; a pair of which
    /// neither side wants contacts is not even listed.
    virtual bool wants_contacts() const { return false; }

    // --- the two answers above, kept by the room at creation ---
    bool takes_contacts() const { return takes_contacts_; }
    bool takes_outside_event() const { return takes_outside_event_; }

    // --- helpers ---
    void set_timer(int n, double frames);  ///< fractional frames round up; 0 or less turns it off
    void destroy();                         ///< Room::destroy(*this)
    void draw_self();

    /// Collision shape at the current position, or at (px, py).
    std::optional<Shape> shape() const { return shape_at(x, y); }
    virtual std::optional<Shape> shape_at(double px, double py) const;

    /// Physics, in the game's units: speeds in pixels per frame, forces and impulses passed through.
    double phy_speed_x() const;
    double phy_speed_y() const;
    void set_phy_speed(double sx, double sy);
    /// Turning speed in degrees per second, counter-clockwise on screen; a body of fixed rotation keeps it
    /// but does not turn by it.
    double phy_angular_speed() const;
    void set_phy_angular_speed(double degrees_per_second);
    void apply_force(double px, double py, double fx, double fy);
    void apply_impulse(double px, double py, double ix, double iy);
    /// Moves the instance (and its body) to (px, py).
    void move_to(double px, double py);
    void set_rotation(double degrees);  ///< image angle and body angle

private:
    friend class Room;
    bool takes_contacts_ = false;
    bool takes_outside_event_ = false;
};

/// Kinds name themselves with a fixed code: `struct crate : Instance { static constexpr int code_of = 13; }`.
template <typename T>
concept Kind = requires { T::code_of; };

}  // namespace engine
