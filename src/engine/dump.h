// The state dump: one JSON line per dumped frame, the same bytes for the same run.
#pragma once

#include <set>
#include <string>

namespace engine {

class Game;

/// {"frame":N,"room":"…","globals":{…},"tuning":{…},"instances":[{"id":…,"kind":"…","x":…,"y":…,"fields":{…}}]}
/// Only the kinds in `kinds` are listed, or all of them when it is empty. References appear as
/// instance ids, or null when they name nothing.
std::string dump_state(Game& game, const std::set<std::string>& kinds);

/// A number in JSON: shortest exact form, null for NaN and infinities.
void append_json_number(std::string& out, double v);
void append_json_string(std::string& out, std::string_view s);

}  // namespace engine
