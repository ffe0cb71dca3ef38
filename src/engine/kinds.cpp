// The kinds registry.
#include "engine/kinds.h"

#include <cassert>

namespace engine {

void KindRegistry::add(std::string name, int code, std::function<std::unique_ptr<Instance>()> make) {
    assert(!by_code_.count(code) && "two kinds share a code");
    assert(!by_name_.count(name) && "two kinds share a name");
    by_code_[code] = kinds_.size();
    by_name_[name] = kinds_.size();
    kinds_.push_back({std::move(name), code, std::move(make)});
}

const KindInfo* KindRegistry::by_code(int code) const {
    auto it = by_code_.find(code);
    return it == by_code_.end() ? nullptr : &kinds_[it->second];
}

const KindInfo* KindRegistry::by_name(std::string_view name) const {
    auto it = by_name_.find(std::string(name));
    return it == by_name_.end() ? nullptr : &kinds_[it->second];
}

std::string_view KindRegistry::name_of(int code) const {
    const KindInfo* k = by_code(code);
    return k ? std::string_view(k->name) : std::string_view("?");
}

}  // namespace engine
