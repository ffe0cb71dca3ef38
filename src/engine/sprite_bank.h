// What the runtime knows of the game's pictures: per sprite its frames, origin and collision box.
#pragma once

#include <cassert>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct SpriteMeta {
    int frames = 1;                  ///< animation frames (sub-images); at least 1
    int origin_x = 0, origin_y = 0;  ///< the frame pixel drawn at the instance position
    /// Collision box in frame pixels, right and bottom exclusive.
    int box_left = 0, box_top = 0, box_right = 0, box_bottom = 0;
};

/// The sprites a game draws, by id (their index, in the order added). The game fills it before
/// the first room; ids are the ones its canvas draws by.
class SpriteBank {
public:
    /// Adds a sprite and returns its id. Names are unique (asserted).
    int add(std::string name, const SpriteMeta& meta) {
        assert(!by_name_.count(name) && "two sprites share a name");
        int id = size();
        by_name_.emplace(name, id);
        names_.push_back(std::move(name));
        metas_.push_back(meta);
        return id;
    }
    /// The id of a name, or -1.
    int find(std::string_view name) const {
        auto it = by_name_.find(std::string(name));
        return it == by_name_.end() ? -1 : it->second;
    }
    int size() const { return static_cast<int>(metas_.size()); }
    bool has(int id) const { return id >= 0 && id < size(); }
    const SpriteMeta& operator[](int id) const {
        assert(has(id));
        return metas_[static_cast<size_t>(id)];
    }
    const std::string& name(int id) const {
        assert(has(id));
        return names_[static_cast<size_t>(id)];
    }

private:
    std::vector<SpriteMeta> metas_;
    std::vector<std::string> names_;
    std::unordered_map<std::string, int> by_name_;
};

}  // namespace engine
