// The wire format of the level server: form bodies in, list records, scores and fixed replies out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "storage.h"

namespace level_server {

/// The fields of a form body, in the order they came.
class Form {
public:
    /// The first value of `name`, or nothing when the field is absent.
    std::optional<std::string_view> get(std::string_view name) const;
    std::vector<std::pair<std::string, std::string>> fields;
};

/// Parses name=value pairs joined by '&'. The game sends values unescaped, and none of its values
/// holds '%' or '+', so the usual form decoding (%XX, '+' for a blank) is applied for other clients
/// without changing anything the game sends. Nothing for a broken %-escape.
std::optional<Form> parse_form(std::string_view body);

/// The mean of the ratings, 0 without any: a whole number when whole, else rounded half up to at most
/// two decimals with no trailing zero ("4", "4.5", "4.33"). Exact: computed on the integers.
std::string format_score(std::int64_t rating_sum, std::int64_t rating_count);

/// Appends the list record id "." background "," score ":" plays "_" name ";".
void append_record(std::string& out, const LevelSummary& level);

/// The download reply: the level text between two '?'.
std::string download_body(std::string_view text);

/// The body of a stored upload: the game looks for exactly one capital O.
std::string upload_stored_body(std::int64_t id);

/// The body of a refused upload: the game looks for exactly four capital O, so `reason` must hold none.
std::string upload_refused_body(std::string_view reason);

}  // namespace level_server
