// The kinds registry: one ordered table of every entity kind with its name, fixed code, traits and factory.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/instance.h"

namespace engine {

/// Where a kind sits in the level editor's palette.
struct PaletteEntry {
    int index = -1;          ///< palette position from 0; 14 cells a page
    std::string_view label;  ///< display name, in English: the palette itself shows the icon
    std::string_view icon;   ///< sprite of the palette cell
    double dx = 0, dy = 0;   ///< created at the touched cell's corner moved by this much

    constexpr PaletteEntry(int index_, std::string_view label_, std::string_view icon_, double dx_ = 0, double dy_ = 0)
        : index(index_), label(label_), icon(icon_), dx(dx_), dy(dy_) {}
};

/// What a kind says of itself in its header, e.g.
/// `engine::KindTraits("bloque_pinche").lethal().in_palette({3, "Spikes", "bloque_pinche"})`.
struct KindTraits {
    /// The sprite it shows from creation on; empty for kinds that draw none of their own (controllers).
    std::string_view sprite;
    /// A fighter touching it dies at once, whatever its health.
    bool lethal_on_contact = false;
    std::optional<PaletteEntry> palette;

    constexpr KindTraits() = default;
    constexpr explicit KindTraits(std::string_view sprite_) : sprite(sprite_) {}
    constexpr KindTraits lethal() const {
        KindTraits t = *this;
        t.lethal_on_contact = true;
        return t;
    }
    constexpr KindTraits in_palette(PaletteEntry p) const {
        KindTraits t = *this;
        t.palette = p;
        return t;
    }
};

struct KindInfo {
    std::string name;        ///< the game's own name, e.g. "personaje"
    int code = -1;           ///< fixed for good for the kinds that levels and drops store
    bool stored_in_levels = false;
    int drop_list = 0;       ///< which of the game's drop lists holds it; 0 none
    KindTraits traits;
    std::function<std::unique_ptr<Instance>()> make;
};

class KindRegistry {
public:
    /// Registers a kind; codes and names must be unique (asserted).
    void add(KindInfo kind);
    /// A kind with nothing but a name and its code (`T::code_of`) and no traits, as tests define them.
    template <Kind T>
    void add(std::string name) {
        KindInfo k;
        k.name = std::move(name);
        k.code = T::code_of;
        k.make = [] { return std::make_unique<T>(); };
        add(std::move(k));
    }

    const KindInfo* by_code(int code) const {
        return code >= 0 && static_cast<size_t>(code) < by_code_.size() && by_code_[static_cast<size_t>(code)] >= 0
                   ? &kinds_[static_cast<size_t>(by_code_[static_cast<size_t>(code)])]
                   : nullptr;
    }
    const KindInfo* by_name(std::string_view name) const;
    /// The kind's name, or "?" for a code nobody registered.
    std::string_view name_of(int code) const;
    /// Whether a fighter dies on touching an instance of this code.
    bool lethal(int code) const {
        const KindInfo* k = by_code(code);
        return k && k->traits.lethal_on_contact;
    }
    /// In registration order.
    const std::vector<KindInfo>& all() const { return kinds_; }

private:
    std::vector<KindInfo> kinds_;
    std::vector<int> by_code_;  // code -> index in kinds_, -1 for none; codes are small numbers
    std::unordered_map<std::string, size_t> by_name_;
};

}  // namespace engine
