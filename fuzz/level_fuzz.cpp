// Fuzzes the level reader: a list it reads writes back to a line that reads the same, and a level it
// accepts is within the limits and survives being saved and read again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "check.h"
#include "level/level_file.h"
#include "level/level_string.h"
#include "level/piece_bounds.h"

namespace {

bool same(const level::List& a, const level::List& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].index() != b[i].index()) return false;
        if (const double* d = std::get_if<double>(&a[i])) {
            if (*d != std::get<double>(b[i])) return false;
        } else if (std::get<std::string>(a[i]) != std::get<std::string>(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto list = level::read(text)) {
        const std::string line = level::write(*list);
        FUZZ_CHECK(line.find_first_of("&=?+% \n\r") == std::string::npos, "a written line travels unescaped");
        auto again = level::read(line);
        FUZZ_CHECK(again && same(*list, *again), "a list written out reads back the same");
        FUZZ_CHECK(level::write(*again) == line, "writing is stable");
    }
    std::string error;
    auto pieces = level::read_level(text, error);
    FUZZ_CHECK(pieces || !error.empty(), "a refusal says why");
    FUZZ_CHECK(level::too_large_a_level(text) == (error == level::too_large), "the limit is told one way");
    if (pieces) {
        FUZZ_CHECK(pieces->size() <= level::max_pieces, "a level read is within the piece limit");
        const std::string saved = level::write_pieces(*pieces);
        std::string again_error;
        auto again = level::read_level(saved, again_error);
        FUZZ_CHECK(again && *again == *pieces, "a level saved reads back the same");
    }
    return 0;
}
