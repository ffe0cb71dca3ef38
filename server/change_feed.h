// What one server tells the others through the database when it commits: the levels as they now stand
// and the removals, as lines of text in notification payloads.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "storage.h"

namespace level_server {

/// The changes of one transaction, or of one payload.
struct ChangeSet {
    std::vector<LevelState> levels;     ///< as they stand after the commit
    std::vector<Removal> removals;
    bool operator==(const ChangeSet&) const = default;
};

/// PostgreSQL refuses a payload of 8000 bytes or more; payloads stay below this.
inline constexpr std::size_t feed_payload_limit = 7900;

/// The payloads that carry `changes`, each at most `limit` bytes, split only between lines.
///   L id background plays rating_sum rating_count revision name
///   R seq level_id
/// Names are letters and digits, so a space and a newline never occur in a field.
std::vector<std::string> encode_changes(const ChangeSet& changes, std::size_t limit = feed_payload_limit);

/// Reads a payload back. Lines that do not parse are skipped and counted in `bad_lines`.
ChangeSet decode_changes(std::string_view payload, int* bad_lines = nullptr);

}  // namespace level_server
