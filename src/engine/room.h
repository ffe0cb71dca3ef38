// A room: its size and view, its instances in creation order, its physics world and the queries.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/instance.h"
#include "engine/physics.h"

namespace engine {

class Game;

/// Matches any kind in the queries below.
constexpr int any_kind = -1;

/// The farthest a position may lie from the origin on either axis, in pixels. Box2D keeps positions
/// in single precision and refuses an infinite one; nothing of the game goes near this far.
constexpr double max_coordinate = 1e6;

class Room {
public:
    Room(Game& game, std::string name, double width = 1280, double height = 720);
    /// Ends the room: its instances go without their destroy handlers.
    ~Room();
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;

    const std::string& name() const { return name_; }
    double width() const { return width_; }
    double height() const { return height_; }

    /// The part of the room on screen (room pixels); the editor zooms by changing its size.
    struct View {
        double x = 0, y = 0, w = 1280, h = 720;
    } view;

    /// A point of the 1280x720 screen in room pixels, through the view.
    Vec2 screen_to_room(double sx, double sy) const {
        return {view.x + sx * view.w / 1280.0, view.y + sy * view.h / 720.0};
    }

    Physics& physics() { return physics_; }

    /// Creates an instance of a registered kind and runs its create handler. Null for an unknown code,
    /// and (with a warning) for a position that is not finite or lies beyond `max_coordinate`, where
    /// the physics world cannot hold a body.
    Instance* create(int code, double x, double y);
    /// A piece from outside the game (a room layout, a level file, a script line): created as by
    /// `create` when it lies within the pieces' bounds around the room, else skipped with a warning
    /// that names `where` it came from.
    Instance* create_piece(int code, double x, double y, std::string_view where);
    template <Kind T>
    T* create(double x, double y) { return static_cast<T*>(create(T::code_of, x, y)); }

    /// Destroys at once for every query and handle; the destroy handler runs here, exactly once;
    /// the instance leaves the list at the end of the frame.
    void destroy(Instance& inst);

    /// Destroys the instance a handle names, if it still exists, and clears the handle.
    void destroy(Handle& h);

    Instance* get(Handle h) const;
    template <Kind T>
    T* get(Ref<T> r) const {
        Instance* i = get(r.handle);
        return i && i->code == T::code_of ? static_cast<T*>(i) : nullptr;
    }
    bool exists(Handle h) const { return get(h) != nullptr; }
    template <Kind T>
    bool exists(Ref<T> r) const { return get(r) != nullptr; }
    template <Kind T>
    static Ref<T> ref(const T* inst) { return inst ? Ref<T>(inst->handle) : Ref<T>(); }

    /// Every instance in creation order, destroyed ones included until the end of the frame.
    const std::vector<Instance*>& instances() const { return order_; }

    /// Calls f(T&) for every live instance of a kind, in creation order.
    template <Kind T, typename F>
    void each(F&& f) const {
        for (size_t i = 0, n = order_.size(); i < n && i < order_.size(); ++i) {
            Instance* inst = order_[i];
            if (!inst->destroyed && inst->code == T::code_of) f(*static_cast<T*>(inst));
        }
    }
    int count(int code) const;
    template <Kind T>
    int count() const { return count(T::code_of); }
    /// The n-th live instance of a kind in creation order (from 0), or null.
    Instance* nth(int code, int n) const;
    template <Kind T>
    T* first() const { return static_cast<T*>(nth(T::code_of, 0)); }

    // --- collision queries over live instances with a collision shape ---
    /// No solid instance overlaps `self`'s shape moved to (x, y).
    bool place_free(const Instance& self, double x, double y) const;
    /// No solid instance covers the point.
    bool point_free(double x, double y) const;
    /// An instance of a kind overlapping `self`'s shape moved to (x, y).
    Instance* instance_place(const Instance& self, double x, double y, int code) const;
    Instance* collision_point(double x, double y, int code, const Instance* notme = nullptr) const;
    Instance* collision_rectangle(double x1, double y1, double x2, double y2, int code,
                                  const Instance* notme = nullptr) const;
    /// The instance of a kind on the segment nearest to its start (x1, y1).
    Instance* collision_line(double x1, double y1, double x2, double y2, int code,
                             const Instance* notme = nullptr) const;
    /// The instance of a kind whose position is nearest to (x, y).
    Instance* nearest(double x, double y, int code, const Instance* notme = nullptr) const;
    /// Any instance of a kind overlapping a shape.
    Instance* overlapping(const Shape& s, int code, const Instance* notme = nullptr, bool solid_only = false) const;

    /// Removes the destroyed instances; called once at the end of every frame.
    void sweep();

private:
    struct Slot {
        std::unique_ptr<Instance> inst;
        uint32_t generation = 0;
    };

    Game& game_;
    std::string name_;
    double width_, height_;
    Physics physics_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    std::vector<Instance*> order_;
    bool any_destroyed_ = false;
};

}  // namespace engine
