// A room: its size and view, its instances in creation order and by kind, its physics world and the queries.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/instance.h"
#include "engine/physics.h"
#include "engine/sprite_bank.h"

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

    /// Calls f(T&) for every live instance of a kind, in creation order; instances that f creates
    /// are not visited.
    template <Kind T, typename F>
    void each(F&& f) const {
        const KindList* k = kind_list(T::code_of);
        if (!k) return;
        for (size_t i = 0, n = k->all.size(); i < n; ++i) {
            Instance* inst = k->all[i];
            if (!inst->destroyed) f(*static_cast<T*>(inst));
        }
    }
    /// Live instances of a kind (or of all kinds): kept counted, so asking costs nothing.
    int count(int code) const;
    template <Kind T>
    int count() const { return count(T::code_of); }
    /// The n-th live instance of a kind in creation order (from 0), or null.
    Instance* nth(int code, int n) const;
    template <Kind T>
    T* first() const { return static_cast<T*>(nth(T::code_of, 0)); }

    // --- collision queries over live instances with a collision shape ---
    // Instances with a static body, or fixed in place, are kept in a grid of 48-pixel cells, so a
    // query looks only at those near it, plus the instances of the kind asked for (or all) that are
    // not in the grid.
    // Where several instances qualify, the first in creation order is the answer.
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

    /// How many instances the collision queries have looked at since the room began: their work, which
    /// tests hold in step with the room's size (a room twice as full must not cost each query twice).
    long candidates_looked_at() const { return looked_at_; }

    /// Tells the grid that an instance changed its place or collision box. `move_to` and
    /// `set_rotation` call it; a static-bodied instance that changes its sprite, mask, scale or
    /// angle any other way must call it too, or queries keep finding it by its old box.
    void moved(Instance& inst);

    // --- the frame's passes, each in creation order over the instances present when it starts ---
    /// Counts every running timer down and fires those that reach 0.
    void run_timers();
    /// Calls every step handler. An instance whose kind has none is skipped from its second frame.
    void run_steps();
    /// Advances the animation frame of every animated instance.
    void animate(const SpriteBank& sprites);
    /// After the physics step: every moving body's instance takes its body's place; static bodies
    /// are read once (after they are made or moved), then kept in the grid.
    void after_physics();
    /// Outside-room events for the kinds that want them.
    void outside_checks();

    // --- what instances tell the room of themselves ---
    void timer_set(const Instance& inst) { flags_[inst.handle.index].timed = 1; }
    void has_no_step(const Instance& inst) { flags_[inst.handle.index].steps = 0; }
    void body_made(const Instance& inst) { flags_[inst.handle.index].sync = 1; }

    /// Removes the destroyed instances; called once at the end of every frame.
    void sweep();

private:
    struct Slot {
        std::unique_ptr<Instance> inst;
        uint32_t generation = 0;
    };
    /// One kind's instances in creation order, destroyed ones until the sweep.
    struct KindList {
        std::vector<Instance*> all;
        std::vector<Instance*> loose;  ///< those not in the grid, in creation order
        int live = 0;
        int gridded = 0;  ///< how many of them are in the grid
    };
    /// Where a gridded instance was filed, and what its place and box were then.
    struct GridEntry {
        bool in = false;
        int cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;  ///< cells covered, inclusive
        Rect bounds;
        double x = 0, y = 0, xscale = 0, yscale = 0, angle = 0;
        int sprite = -1, mask = -1;
        mutable uint32_t seen = 0;  ///< last query that looked at it: one look per query
    };

    /// What the frame's passes need of an instance without reading it, by slot.
    struct Flags {
        uint8_t timed = 0;    ///< a timer may be running
        uint8_t steps = 1;    ///< its kind may have a step handler
        uint8_t sync = 0;     ///< its body's place is to be read after the step
        uint8_t outside = 0;  ///< wants outside-room events
    };

    const KindList* kind_list(int code) const;
    GridEntry& entry(const Instance& i) { return grid_[i.handle.index]; }
    const GridEntry& entry(const Instance& i) const { return grid_[i.handle.index]; }
    bool in_grid(const Instance& i) const { return grid_[i.handle.index].in; }
    /// Files the instance in the grid or takes it out, by whether it has a static body and a box.
    void refit(Instance& inst);
    void grid_remove(Instance& inst);
    void add_loose(Instance* inst);
    /// Takes an instance out of the loose lists; it was made lately, so it is looked for from the end.
    void remove_loose(Instance* inst);
    /// Calls f(Instance*) once for every live candidate near `area` of a kind (or any), in no order.
    template <typename F>
    void candidates(const Rect& area, int code, const Instance* notme, bool solid_only, F&& f) const;
    /// The first in creation order of the candidates near `area` that pass `test`.
    template <typename Test>
    Instance* first_where(const Rect& area, int code, const Instance* notme, bool solid_only, Test&& test) const;

    Game& game_;
    std::string name_;
    double width_, height_;
    Physics physics_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    std::vector<Instance*> order_;
    std::vector<uint32_t> order_slots_;  // the slot of each instance of order_
    std::vector<Flags> flags_;           // by slot
    std::unordered_map<int, KindList> kinds_;
    std::vector<Instance*> loose_;  // the instances not in the grid, in creation order
    std::vector<GridEntry> grid_;   // by slot index
    std::unordered_map<uint64_t, std::vector<Instance*>> cells_;
    mutable uint32_t query_ = 0;
    mutable long looked_at_ = 0;
    int live_ = 0;
    std::vector<uint32_t> doomed_;  // slots of the instances destroyed since the last sweep
    std::vector<int> sweep_kinds_;  // the kinds a sweep cleans up, kept to reuse its memory
};

}  // namespace engine
