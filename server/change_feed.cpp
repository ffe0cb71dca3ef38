// Encoding of the change notifications between servers.
#include "change_feed.h"

#include <charconv>

namespace level_server {
namespace {

// Turns a ChangeSet into lines of text packed into payloads of bounded size, and such a payload
// back into a ChangeSet. encode_changes() builds each line with append_number() and packs it
// whole, so a payload can be decoded without its neighbours. decode_changes() cuts off one line at
// a time and lets next_field() and read_number() eat it from the left, so the order of the reads
// must match the order of the writes.
void append_number(std::string& out, std::int64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// Splits off the next field of a line, up to a space or its end.
std::string_view next_field(std::string_view& line) {
    const size_t space = line.find(' ');
    std::string_view field = line.substr(0, space);
    line = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
    return field;
}

bool read_number(std::string_view& line, std::int64_t& out) {
    std::string_view f = next_field(line);
    if (f.empty()) return false;
    // from_chars stops quietly at a stray character, so the pointer test is what refuses "12x".
    auto r = std::from_chars(f.data(), f.data() + f.size(), out);
    return r.ec == std::errc() && r.ptr == f.data() + f.size();
}

}  // namespace

std::vector<std::string> encode_changes(const ChangeSet& changes, std::size_t limit) {
    std::vector<std::string> payloads;
    std::string current, line;
    // Starts a new payload when the pending line would not fit. With a limit of 20 and lines of 8
    // bytes, two lines fill a payload to 16 and the third opens the next.
    auto push = [&] {
        if (!current.empty() && current.size() + line.size() > limit) {
            payloads.push_back(std::move(current));
            current.clear();
        }
        current += line;
    };
    for (const LevelState& s : changes.levels) {
        const LevelSummary& l = s.level;
        line = "L ";
        append_number(line, l.id);
        line += ' ';
        append_number(line, l.background);
        line += ' ';
        append_number(line, l.plays);
        line += ' ';
        append_number(line, l.rating_sum);
        line += ' ';
        append_number(line, l.rating_count);
        line += ' ';
        append_number(line, s.revision);
        line += ' ';
        line += l.name;
        line += '\n';
        push();
    }
    for (const Removal& r : changes.removals) {
        line = "R ";
        append_number(line, r.seq);
        line += ' ';
        append_number(line, r.level_id);
        line += '\n';
        push();
    }
    if (!current.empty()) payloads.push_back(std::move(current));
    return payloads;
}

ChangeSet decode_changes(std::string_view payload, int* bad_lines) {
    ChangeSet out;
    int bad = 0;
    while (!payload.empty()) {
        const size_t end = payload.find('\n');
        std::string_view line = payload.substr(0, end);
        payload = end == std::string_view::npos ? std::string_view{} : payload.substr(end + 1);
        if (line.empty()) continue;
        std::string_view kind = next_field(line);
        if (kind == "L") {
            LevelState s;
            LevelSummary& l = s.level;
            std::int64_t background = 0;
            // Each read takes its field off the line, so what is left at the end is the name,
            // which must be one non-empty word. The range of background is tested before it is
            // narrowed to int.
            if (read_number(line, l.id) && read_number(line, background) && read_number(line, l.plays) &&
                read_number(line, l.rating_sum) && read_number(line, l.rating_count) && read_number(line, s.revision) &&
                !line.empty() && line.find(' ') == std::string_view::npos && background >= 1 && background <= 5) {
                l.background = static_cast<int>(background);
                l.name = std::string(line);
                out.levels.push_back(std::move(s));
                continue;
            }
        } else if (kind == "R") {
            Removal r;
            if (read_number(line, r.seq) && read_number(line, r.level_id) && line.empty()) {
                out.removals.push_back(r);
                continue;
            }
        }
        // Reached by unknown kinds and by lines that failed part way; accepted lines continue
        // above, and blank lines are skipped uncounted.
        ++bad;
    }
    if (bad_lines) *bad_lines = bad;
    return out;
}

}  // namespace level_server
