// Room bookkeeping: creation, deferred removal, handles, the per-kind lists, the grid and the queries.
#include "engine/room.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/game.h"
#include "level/piece_bounds.h"

namespace engine {

namespace {

// Keeps a room's instances in reusable slots that generation-checked handles resolve to, and lists
// them by creation order and by kind. Static-bodied instances with a shape sit in a hash grid of
// square cells, and the others in a loose list. Destroying only marks an instance; its memory,
// body and list entries stay until the sweep, so loops in progress keep their pointers. The
// per-frame passes walk the creation order by index. Area queries gather candidates from the grid
// and the loose list, then test exact shapes; the nearest and nth lookups read the lists directly.
constexpr double cell_size = 48;  // the arena's own cell: a block fills one

// Floor, not truncation, so that cells left of 0 keep their full width: 100 gives 2 and -1 gives
// -1. The clamp keeps a huge coordinate within what an int can hold.
int cell_of(double v) {
    double c = std::floor(v / cell_size);
    return static_cast<int>(std::clamp(c, -1e9, 1e9));
}

// Each index goes through 32 bits first, or a negative cy would extend its sign over the half that
// holds cx.
uint64_t cell_key(int cx, int cy) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) | static_cast<uint32_t>(cy);
}

// Inclusive, so an area of one point still meets the boxes around it.
bool touch(const Rect& a, const Rect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// One pixel of slack for the coarse box test; the exact shape test that follows decides.
Rect padded(Rect r) { return {r.left - 1, r.top - 1, r.right + 1, r.bottom + 1}; }

bool kind_matches(const Instance* i, int code) { return code == any_kind || i->code == code; }

}  // namespace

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
        grid_.emplace_back();
        flags_.emplace_back();
    }
    // Generations are unique in the whole run, so a handle kept from an earlier room never names
    // an instance of this one.
    slots_[index].generation = game_.next_generation();
    grid_[index] = GridEntry{};
    flags_[index] = Flags{};
    Slot& slot = slots_[index];
    Instance* raw = inst.get();
    raw->code = code;
    raw->id = game_.next_instance_id();
    raw->handle = {index, slot.generation};
    raw->game = &game_;
    raw->room = this;
    raw->x = raw->xstart = x;
    raw->y = raw->ystart = y;
    raw->takes_contacts_ = raw->wants_contacts();
    raw->takes_outside_event_ = raw->wants_outside_event();
    flags_[index].outside = raw->takes_outside_event_ ? 1 : 0;
    slot.inst = std::move(inst);
    order_.push_back(raw);
    order_slots_.push_back(index);
    KindList& k = kinds_[code];
    k.all.push_back(raw);
    ++k.live;
    ++live_;
    loose_.push_back(raw);
    k.loose.push_back(raw);
    raw->on_create();
    if (!raw->destroyed) {
        refit(*raw);
    } else {
        // Gone before anything could see it (a second piece on one spot): out of the lists that
        // queries look through at once, so that a thousand such pieces cost no more than one.
        remove_loose(raw);
        KindList& mine = kinds_[code];
        if (!mine.all.empty() && mine.all.back() == raw) mine.all.pop_back();
    }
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

// The mark is set before on_destroy, so a handler that destroys the instance again returns at once
// and the counts drop only once. The body is disabled after the handler, which can still read it.
void Room::destroy(Instance& inst) {
    if (inst.destroyed) return;
    inst.destroyed = true;
    --kinds_[inst.code].live;
    --live_;
    doomed_.push_back(inst.handle.index);
    inst.on_destroy();
    if (inst.body) inst.body.disable();  // out of the world at once; freed at the sweep
}

// The caller's handle is emptied even when it no longer named anything.
void Room::destroy(Handle& h) {
    if (Instance* i = get(h)) destroy(*i);
    h = {};
}

// Fails for a reused slot, whose generation differs, and for an instance marked destroyed but not
// yet swept.
Instance* Room::get(Handle h) const {
    if (h.none() || h.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[h.index];
    if (s.generation != h.generation || !s.inst || s.inst->destroyed) return nullptr;
    return s.inst.get();
}

void Room::sweep() {
    if (doomed_.empty()) return;
    // Freed slots are reused last first, in the order of their index.
    std::sort(doomed_.begin(), doomed_.end());
    auto gone = [](Instance* i) { return i->destroyed; };
    size_t kept = 0;
    for (size_t i = 0; i < order_.size(); ++i)
        if (!order_[i]->destroyed) {
            order_[kept] = order_[i];
            order_slots_[kept] = order_slots_[i];
            ++kept;
        }
    order_.resize(kept);
    order_slots_.resize(kept);
    std::erase_if(loose_, gone);
    // Each kind's lists are swept once, however many of its instances went.
    sweep_kinds_.clear();
    for (uint32_t index : doomed_)
        if (slots_[index].inst) sweep_kinds_.push_back(slots_[index].inst->code);
    std::sort(sweep_kinds_.begin(), sweep_kinds_.end());
    sweep_kinds_.erase(std::unique(sweep_kinds_.begin(), sweep_kinds_.end()), sweep_kinds_.end());
    for (int code : sweep_kinds_) {
        KindList& k = kinds_[code];
        std::erase_if(k.all, gone);
        std::erase_if(k.loose, gone);
    }
    for (uint32_t index : doomed_) {
        Slot& s = slots_[index];
        if (!s.inst) continue;
        if (grid_[index].in) grid_remove(*s.inst);
        physics_.destroy_body(s.inst->body);
        s.inst.reset();
        s.generation = 0;  // names nothing until the slot is reused
        free_.push_back(index);
    }
    doomed_.clear();
}

const Room::KindList* Room::kind_list(int code) const {
    auto it = kinds_.find(code);
    return it == kinds_.end() ? nullptr : &it->second;
}

int Room::count(int code) const {
    if (code == any_kind) return live_;
    const KindList* k = kind_list(code);
    return k ? k->live : 0;
}

// Counts from 0 in creation order. When no member of the kind awaits the sweep, the list is
// indexed directly; otherwise the marked ones are stepped over, so in a list of A (destroyed), B,
// C, n = 1 gives C.
Instance* Room::nth(int code, int n) const {
    if (n < 0) return nullptr;
    const std::vector<Instance*>* list = &order_;
    if (code != any_kind) {
        const KindList* k = kind_list(code);
        if (!k) return nullptr;
        if (k->live == static_cast<int>(k->all.size()))
            return n < k->live ? k->all[static_cast<size_t>(n)] : nullptr;
        list = &k->all;
    }
    for (Instance* i : *list) {
        if (i->destroyed) continue;
        if (n-- == 0) return i;
    }
    return nullptr;
}

// --- the grid ---

void Room::add_loose(Instance* inst) {
    auto by_id = [](const Instance* a, const Instance* b) { return a->id < b->id; };
    loose_.insert(std::upper_bound(loose_.begin(), loose_.end(), inst, by_id), inst);
    std::vector<Instance*>& mine = kinds_[inst->code].loose;
    mine.insert(std::upper_bound(mine.begin(), mine.end(), inst, by_id), inst);
}

void Room::remove_loose(Instance* inst) {
    for (std::vector<Instance*>* list : {&loose_, &kinds_[inst->code].loose}) {
        auto at = std::find(list->rbegin(), list->rend(), inst);
        if (at != list->rend()) list->erase(std::next(at).base());
    }
}

// Works from the cells stored at the last refit, because the instance may have moved since. It
// does not put the instance in the loose list; the caller does that where it is wanted.
void Room::grid_remove(Instance& inst) {
    GridEntry& e = entry(inst);
    for (int cx = e.cx0; cx <= e.cx1; ++cx)
        for (int cy = e.cy0; cy <= e.cy1; ++cy) {
            auto it = cells_.find(cell_key(cx, cy));
            if (it == cells_.end()) continue;
            std::vector<Instance*>& v = it->second;
            auto at = std::find(v.begin(), v.end(), &inst);
            if (at != v.end()) {
                *at = v.back();
                v.pop_back();
            }
            // Empty cells go, so that the size of cells_ stays a true measure of the work of
            // walking the whole grid.
            if (v.empty()) cells_.erase(it);
        }
    e.in = false;
    --kinds_[inst.code].gridded;
}

void Room::refit(Instance& inst) {
    std::optional<Shape> s;
    if (!inst.destroyed && ((inst.body && inst.body.is_static()) || (!inst.body && inst.fixed_in_place)))
        s = inst.shape();
    GridEntry& e = entry(inst);
    if (!s) {
        if (e.in) {
            grid_remove(inst);
            add_loose(&inst);
        }
        return;
    }
    Rect b = s->bounds;
    int cx0 = cell_of(b.left), cy0 = cell_of(b.top), cx1 = cell_of(b.right), cy1 = cell_of(b.bottom);
    bool same_cells = e.in && cx0 == e.cx0 && cy0 == e.cy0 && cx1 == e.cx1 && cy1 == e.cy1;
    if (!same_cells) {
        if (e.in) grid_remove(inst);
        else remove_loose(&inst);
        ++kinds_[inst.code].gridded;
        e.in = true;
        e.cx0 = cx0, e.cy0 = cy0, e.cx1 = cx1, e.cy1 = cy1;
        for (int cx = cx0; cx <= cx1; ++cx)
            for (int cy = cy0; cy <= cy1; ++cy) cells_[cell_key(cx, cy)].push_back(&inst);
    }
    e.bounds = b;
    e.x = inst.x, e.y = inst.y, e.xscale = inst.image_xscale, e.yscale = inst.image_yscale;
    e.angle = inst.image_angle, e.sprite = inst.sprite_index, e.mask = inst.mask_index;
}

// To be called after changing the place or look of an instance. One still in the grid is refitted
// even if its body is gone, since that is what takes it out.
void Room::moved(Instance& inst) {
    if (inst.destroyed) return;
    if (inst.body) flags_[inst.handle.index].sync = 1;  // the instance takes the body's (float) place again
    if (in_grid(inst) || (inst.body && inst.body.is_static())) refit(inst);
}

void Room::run_timers() {
    // The count is taken first, so instances created by a handler wait for the next pass. Indexing
    // also stays valid when the list grows.
    for (size_t i = 0, n = order_.size(); i < n; ++i) {
        const uint32_t slot = order_slots_[i];
        if (!flags_[slot].timed) continue;
        Instance* inst = order_[i];
        bool running = false;
        // Count every running timer down first, then act on those that ran out: a timer that a
        // handler starts here waits its whole count, whatever its number.
        bool due = false;
        // Above 0 a timer is running, at 0 it is due in this pass, and at -1 it is idle. One set
        // to 1 fires at the next pass.
        for (int t = 0; t < timer_count; ++t)
            if (inst->timer[t] > 0 && --inst->timer[t] == 0) due = true;
        for (int t = 0; due && t < timer_count && !inst->destroyed; ++t) {
            if (inst->timer[t] != 0) continue;  // not due, or started again by an earlier handler
            // Made idle before the handler runs, so that the handler can start the same timer
            // again.
            inst->timer[t] = -1;
            inst->on_timer(t);
        }
        for (int t = 0; t < timer_count; ++t) running = running || inst->timer[t] > 0;
        // Looked up again: a timer that creates instances may have moved the flags.
        if (!running) flags_[slot].timed = 0;
    }
}

void Room::run_steps() {
    // An instance created during the pass first steps in the next one, and one destroyed by an
    // earlier step is skipped.
    for (size_t i = 0, n = order_.size(); i < n; ++i)
        if (flags_[order_slots_[i]].steps && !order_[i]->destroyed) order_[i]->on_step();
}

void Room::animate(const SpriteBank& sprites) {
    for (Instance* inst : order_) {
        if (inst->destroyed || inst->sprite_index < 0 || inst->image_speed == 0) continue;
        if (!sprites.has(inst->sprite_index)) continue;
        int frames = sprites[inst->sprite_index].frames;
        inst->image_index += inst->image_speed;
        // Wraps both ways and keeps the fraction: with 4 frames, 4.25 becomes 0.25 and -0.5
        // becomes 3.5.
        if (inst->image_index >= frames || inst->image_index < 0)
            inst->image_index -= std::floor(inst->image_index / frames) * frames;
    }
}

void Room::after_physics() {
    for (size_t i = 0, n = order_.size(); i < n; ++i) {
        Flags& f = flags_[order_slots_[i]];
        if (!f.sync) continue;
        Instance* inst = order_[i];
        if (inst->destroyed || !inst->body) {
            f.sync = 0;
            continue;
        }
        Vec2 p = inst->body.position();
        // A static body that stands where the instance put it keeps the instance's own place: read
        // back through the body's single precision, a block at 96 would lie at 96.0000038 and
        // overlap the block made next to it afterwards.
        const bool where_put = inst->body.is_static() &&
                                 static_cast<float>(inst->x / pixels_per_metre) == static_cast<float>(p.x) &&
                                 static_cast<float>(inst->y / pixels_per_metre) == static_cast<float>(p.y);
        if (!where_put) {
            inst->x = p.x * pixels_per_metre;
            inst->y = p.y * pixels_per_metre;
        }
        inst->image_angle = -radtodeg(inst->body.angle());
        if (inst->body.is_static()) {
            f.sync = 0;  // it stays where it is until moved
            refit(*inst);
        }
    }
#ifndef NDEBUG
    for (Instance* inst : order_) {
        const GridEntry& e = entry(*inst);
        assert(inst->destroyed || !e.in ||
               (e.x == inst->x && e.y == inst->y && e.xscale == inst->image_xscale && e.yscale == inst->image_yscale &&
                e.angle == inst->image_angle && e.sprite == inst->sprite_index && e.mask == inst->mask_index) ||
               !"a static-bodied instance changed its box without Room::moved");
    }
#endif
}

void Room::outside_checks() {
    for (size_t i = 0, n = order_.size(); i < n; ++i) {
        if (!flags_[order_slots_[i]].outside) continue;
        Instance* inst = order_[i];
        if (inst->destroyed) continue;
        auto s = inst->shape();
        // A box that just touches the room's edge is still inside. Nothing here clears the flag,
        // so an instance that stays outside is told again at each pass.
        if (s && (s->bounds.right < 0 || s->bounds.left > width_ || s->bounds.bottom < 0 || s->bounds.top > height_))
            inst->on_outside_room();
    }
}

template <typename F>
void Room::candidates(const Rect& area_in, int code, const Instance* notme, bool solid_only, F&& f) const {
    Rect area = padded(area_in);
    const KindList* k = nullptr;
    if (code != any_kind) {
        k = kind_list(code);
        if (!k) return;
    }
    auto wanted = [&](const Instance* i) {
        return !i->destroyed && i != notme && kind_matches(i, code) && (!solid_only || i->solid);
    };
    if (!cells_.empty() && (!k || k->gridded > 0)) {
        ++query_;
        auto visit = [&](const std::vector<Instance*>& cell) {
            looked_at_ += static_cast<long>(cell.size());
            for (Instance* i : cell) {
                const GridEntry& e = entry(*i);
                if (e.seen == query_) continue;
                e.seen = query_;
                if (wanted(i) && touch(e.bounds, area)) f(i);
            }
        };
        int cx0 = cell_of(area.left), cy0 = cell_of(area.top), cx1 = cell_of(area.right), cy1 = cell_of(area.bottom);
        double cells = (double(cx1) - cx0 + 1) * (double(cy1) - cy0 + 1);
        if (cells > static_cast<double>(cells_.size())) {
            for (const auto& [key, cell] : cells_) visit(cell);  // an area wider than all the grid holds
        } else {
            for (int cx = cx0; cx <= cx1; ++cx)
                for (int cy = cy0; cy <= cy1; ++cy) {
                    auto it = cells_.find(cell_key(cx, cy));
                    if (it != cells_.end()) visit(it->second);
                }
        }
    }
    // The kind's members outside the grid (or everything outside it).
    const std::vector<Instance*>& outside = k ? k->loose : loose_;
    looked_at_ += static_cast<long>(outside.size());
    for (Instance* i : outside)
        if (wanted(i)) f(i);
}

template <typename Test>
Instance* Room::first_where(const Rect& area, int code, const Instance* notme, bool solid_only, Test&& test) const {
    // The candidates come unordered, so the lowest id is kept to make the answer the first
    // created. With 12 found, 30 is dropped without the costlier shape test, but 7 is still
    // tested.
    Instance* best = nullptr;
    candidates(area, code, notme, solid_only, [&](Instance* i) {
        if (best && i->id > best->id) return;  // ids grow with creation
        if (test(i)) best = i;
    });
    return best;
}

// --- queries ---

Instance* Room::overlapping(const Shape& s, int code, const Instance* notme, bool solid_only) const {
    return first_where(s.bounds, code, notme, solid_only, [&](const Instance* i) {
        auto other = i->shape();
        return other && overlaps(s, *other);
    });
}

// Only solid instances block, and self never blocks itself. Without a shape at that place, it is
// free.
bool Room::place_free(const Instance& self, double x, double y) const {
    auto s = self.shape_at(x, y);
    return !s || !overlapping(*s, any_kind, &self, true);
}

bool Room::point_free(double x, double y) const {
    // No instance is left out here, so a solid one asking about a point inside itself gets false.
    return !first_where({x, y, x, y}, any_kind, nullptr, true, [&](const Instance* i) {
        auto s = i->shape();
        return s && contains(*s, x, y);
    });
}

// Unlike place_free, this also finds instances that are not solid.
Instance* Room::instance_place(const Instance& self, double x, double y, int code) const {
    auto s = self.shape_at(x, y);
    return s ? overlapping(*s, code, &self) : nullptr;
}

Instance* Room::collision_point(double x, double y, int code, const Instance* notme) const {
    return first_where({x, y, x, y}, code, notme, false, [&](const Instance* i) {
        auto s = i->shape();
        return s && contains(*s, x, y);
    });
}

Instance* Room::collision_rectangle(double x1, double y1, double x2, double y2, int code,
                                    const Instance* notme) const {
    // The corners may come in any order and name whole pixels, both included: 10 to 12 covers 10
    // up to 13, and equal corners still cover one pixel.
    return overlapping(Shape::rectangle(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1,
                                        std::max(y1, y2) + 1),
                       code, notme);
}

Instance* Room::collision_line(double x1, double y1, double x2, double y2, int code,
                               const Instance* notme) const {
    Instance* best = nullptr;
    double best_d = std::numeric_limits<double>::max();
    Rect area{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    candidates(area, code, notme, false, [&](Instance* i) {
        auto s = i->shape();
        if (!s || !segment_hits(*s, x1, y1, x2, y2)) return;
        // Of the instances the segment hits, the one whose origin is closest to the first end
        // wins, not the one whose edge is met first.
        double d = point_distance(x1, y1, i->x, i->y);
        if (d < best_d || (d == best_d && i->id < best->id)) {  // ties go to the first created
            best_d = d;
            best = i;
        }
    });
    return best;
}

// Measures to origins, not shapes, and walks the whole list, as no area bounds the search.
Instance* Room::nearest(double x, double y, int code, const Instance* notme) const {
    const std::vector<Instance*>* list = &order_;
    if (code != any_kind) {
        const KindList* k = kind_list(code);
        if (!k) return nullptr;
        list = &k->all;
    }
    Instance* best = nullptr;
    double best_d = std::numeric_limits<double>::max();
    for (Instance* i : *list) {
        if (i->destroyed || i == notme) continue;
        double d = point_distance(x, y, i->x, i->y);
        // Strictly less, so that of equally distant instances the first created stays.
        if (d < best_d) {
            best_d = d;
            best = i;
        }
    }
    return best;
}

}  // namespace engine
