// Fuzzes the script parser: whatever it accepts is in frame order, and what it reads of a header and
// a typed text reads back the same when written out again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "check.h"
#include "engine/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto script = engine::Script::parse(text, error);
    if (!script) {
        FUZZ_CHECK(error.starts_with("script line "), "a refusal names its line");
        return 0;
    }
    long last = 0;
    for (const engine::Script::Event& e : script->events) {
        FUZZ_CHECK(e.frame >= 0 && e.frame >= last, "events are in frame order, from frame 0");
        last = e.frame;
        FUZZ_CHECK(!e.verb.empty(), "every event has its verb");
        if (e.verb == "text") {
            std::string again_error;
            auto again = engine::Script::parse("0 text " + engine::quote_text(e.rest), again_error);
            FUZZ_CHECK(again && again->events.size() == 1 && again->events[0].rest == e.rest,
                       "typed text written out reads back the same");
        }
    }
    if (script->header) {
        const std::string line = engine::write_header(*script->header);
        std::string again_error;
        auto again = engine::Script::parse(line + "\n", again_error);
        FUZZ_CHECK(again && again->header, "a header written out reads back");
        const engine::Script::Header& a = *script->header;
        const engine::Script::Header& b = *again->header;
        FUZZ_CHECK(a.seed == b.seed && a.lang == b.lang && a.room == b.room && a.level == b.level && a.dev == b.dev,
                   "a header written out reads back the same");
    }
    return 0;
}
