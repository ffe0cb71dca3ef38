// The kinds registry.
#include "engine/kinds.h"

#include <cassert>

namespace engine {

void KindRegistry::add(KindInfo kind) {
    assert(kind.code >= 0 && kind.code < 65536 && "kind codes are small numbers");
    assert(!by_code(kind.code) && "two kinds share a code");
    assert(!by_name_.count(kind.name) && "two kinds share a name");
    size_t c = static_cast<size_t>(kind.code);
    // New slots start at -1, so skipped codes read as unregistered: adding code 13 first makes 14
    // slots, with 0 to 12 empty.
    if (by_code_.size() <= c) by_code_.resize(c + 1, -1);
    // The size before push_back is the new kind's index, so both lookups are filled in before the
    // kind is moved away.
    by_code_[c] = static_cast<int>(kinds_.size());
    by_name_[kind.name] = kinds_.size();
    kinds_.push_back(std::move(kind));
}

const KindInfo* KindRegistry::by_name(std::string_view name) const {
    auto it = by_name_.find(std::string(name));
    // Points into kinds_, so a later add can leave it dangling.
    return it == by_name_.end() ? nullptr : &kinds_[it->second];
}

std::string_view KindRegistry::name_of(int code) const {
    const KindInfo* k = by_code(code);
    return k ? std::string_view(k->name) : std::string_view("?");
}

}  // namespace engine
