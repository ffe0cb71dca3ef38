// Generational handles: references between entities that say "gone" instead of dangling.
#pragma once

#include <cstdint>

namespace engine {

/// Names one instance of one room. A handle outlives its instance safely: once the instance is
/// destroyed, the slot's generation moves on and the handle no longer resolves.
struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;  ///< 0 never names an instance: a default handle is none
    bool none() const { return generation == 0; }
    bool operator==(const Handle&) const = default;
};

/// A typed handle. Resolve it through `Room::get` (or the `exists` test) in the frame it is used,
/// never keep the pointer across frames.
template <typename T>
struct Ref {
    Handle handle;
    Ref() = default;
    explicit Ref(Handle h) : handle(h) {}
    bool none() const { return handle.none(); }
    void reset() { handle = {}; }
    bool operator==(const Ref&) const = default;
};

}  // namespace engine
