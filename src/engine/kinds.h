// The kinds registry: one ordered table of every entity kind with its name, fixed code and factory.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/instance.h"

namespace engine {

struct KindInfo {
    std::string name;  ///< the game's own name, e.g. "personaje"
    int code = -1;     ///< fixed for good for the kinds that levels and drops store
    std::function<std::unique_ptr<Instance>()> make;
};

class KindRegistry {
public:
    /// Registers a kind; codes and names must be unique (asserted).
    void add(std::string name, int code, std::function<std::unique_ptr<Instance>()> make);

    template <Kind T>
    void add(std::string name) {
        add(std::move(name), T::code_of, [] { return std::make_unique<T>(); });
    }

    const KindInfo* by_code(int code) const;
    const KindInfo* by_name(std::string_view name) const;
    /// The kind's name, or "?" for a code nobody registered.
    std::string_view name_of(int code) const;
    /// In registration order.
    const std::vector<KindInfo>& all() const { return kinds_; }

private:
    std::vector<KindInfo> kinds_;
    std::unordered_map<int, size_t> by_code_;
    std::unordered_map<std::string, size_t> by_name_;
};

}  // namespace engine
