// Room bookkeeping: creation, deferred removal, handles and the collision queries.
#include "engine/room.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/game.h"
#include "level/piece_bounds.h"

namespace engine {

Room::Room(Game& game, std::string name, double width, double height)
    : game_(game), name_(std::move(name)), width_(width), height_(height) {}

Room::~Room() = default;

namespace {

std::string position_text(double x, double y) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g, %g", x, y);
    return buf;
}

}  // namespace

Instance* Room::create(int code, double x, double y) {
    const KindInfo* kind = game_.kinds().by_code(code);
    if (!kind) return nullptr;
    // Written so that NaN fails too.
    if (!(std::fabs(x) <= max_coordinate && std::fabs(y) <= max_coordinate)) {
        game_.warn("korbo: not created: a " + kind->name + " at " + position_text(x, y) + ", beyond the physics world");
        return nullptr;
    }
    std::unique_ptr<Instance> inst = kind->make();
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    // Generations are unique in the whole run, so a handle kept from an earlier room never names
    // an instance of this one.
    slots_[index].generation = game_.next_generation();
    Slot& slot = slots_[index];
    Instance* raw = inst.get();
    raw->code = code;
    raw->id = game_.next_instance_id();
    raw->handle = {index, slot.generation};
    raw->game = &game_;
    raw->room = this;
    raw->x = raw->xstart = x;
    raw->y = raw->ystart = y;
    slot.inst = std::move(inst);
    order_.push_back(raw);
    raw->on_create();
    return raw;
}

Instance* Room::create_piece(int code, double x, double y, std::string_view where) {
    if (!level::piece_in_bounds(x, y)) {
        game_.warn("korbo: skipped a piece of kind " + std::to_string(code) + " at " + position_text(x, y) +
                   ", outside the room, in " + std::string(where));
        return nullptr;
    }
    return create(code, x, y);
}

void Room::destroy(Instance& inst) {
    if (inst.destroyed) return;
    inst.destroyed = true;
    any_destroyed_ = true;
    inst.on_destroy();
    if (inst.body) inst.body->SetEnabled(false);  // out of the world at once; freed at the sweep
}

void Room::destroy(Handle& h) {
    if (Instance* i = get(h)) destroy(*i);
    h = {};
}

Instance* Room::get(Handle h) const {
    if (h.none() || h.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[h.index];
    if (s.generation != h.generation || !s.inst || s.inst->destroyed) return nullptr;
    return s.inst.get();
}

void Room::sweep() {
    if (!any_destroyed_) return;
    any_destroyed_ = false;
    std::erase_if(order_, [](Instance* i) { return i->destroyed; });
    for (uint32_t index = 0; index < slots_.size(); ++index) {
        Slot& s = slots_[index];
        if (s.inst && s.inst->destroyed) {
            physics_.destroy_body(s.inst->body);
            s.inst.reset();
            s.generation = 0;  // names nothing until the slot is reused
            free_.push_back(index);
        }
    }
}

int Room::count(int code) const {
    int n = 0;
    for (Instance* i : order_)
        if (!i->destroyed && (code == any_kind || i->code == code)) ++n;
    return n;
}

Instance* Room::nth(int code, int n) const {
    for (Instance* i : order_) {
        if (i->destroyed || (code != any_kind && i->code != code)) continue;
        if (n-- == 0) return i;
    }
    return nullptr;
}

Instance* Room::overlapping(const Shape& s, int code, const Instance* notme, bool solid_only) const {
    for (Instance* i : order_) {
        if (i->destroyed || i == notme || (code != any_kind && i->code != code) || (solid_only && !i->solid))
            continue;
        auto other = i->shape();
        if (other && overlaps(s, *other)) return i;
    }
    return nullptr;
}

bool Room::place_free(const Instance& self, double x, double y) const {
    auto s = self.shape_at(x, y);
    return !s || !overlapping(*s, any_kind, &self, true);
}

bool Room::point_free(double x, double y) const {
    for (Instance* i : order_) {
        if (i->destroyed || !i->solid) continue;
        auto s = i->shape();
        if (s && contains(*s, x, y)) return false;
    }
    return true;
}

Instance* Room::instance_place(const Instance& self, double x, double y, int code) const {
    auto s = self.shape_at(x, y);
    return s ? overlapping(*s, code, &self) : nullptr;
}

Instance* Room::collision_point(double x, double y, int code, const Instance* notme) const {
    for (Instance* i : order_) {
        if (i->destroyed || i == notme || (code != any_kind && i->code != code)) continue;
        auto s = i->shape();
        if (s && contains(*s, x, y)) return i;
    }
    return nullptr;
}

Instance* Room::collision_rectangle(double x1, double y1, double x2, double y2, int code,
                                    const Instance* notme) const {
    return overlapping(Shape::rectangle(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1,
                                        std::max(y1, y2) + 1),
                       code, notme);
}

Instance* Room::collision_line(double x1, double y1, double x2, double y2, int code,
                               const Instance* notme) const {
    Instance* best = nullptr;
    double best_d = std::numeric_limits<double>::max();
    for (Instance* i : order_) {
        if (i->destroyed || i == notme || (code != any_kind && i->code != code)) continue;
        auto s = i->shape();
        if (!s || !segment_hits(*s, x1, y1, x2, y2)) continue;
        double d = point_distance(x1, y1, i->x, i->y);
        if (d < best_d) {
            best_d = d;
            best = i;
        }
    }
    return best;
}

Instance* Room::nearest(double x, double y, int code, const Instance* notme) const {
    Instance* best = nullptr;
    double best_d = std::numeric_limits<double>::max();
    for (Instance* i : order_) {
        if (i->destroyed || i == notme || (code != any_kind && i->code != code)) continue;
        double d = point_distance(x, y, i->x, i->y);
        if (d < best_d) {
            best_d = d;
            best = i;
        }
    }
    return best;
}

}  // namespace engine
