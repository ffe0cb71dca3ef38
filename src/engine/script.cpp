// Script parsing, and playing a script into a game.
#include "engine/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <sstream>

#include "engine/game.h"

namespace engine {

namespace {

// The whole text must be one finite number: "1.5x" stops before its end, and "inf", which
// from_chars accepts, fails the last test. The tests run left to right, so `out` is read only
// after it has been written.
bool parse_number(const std::string& s, double& out) {
    auto res = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && res.ec == std::errc() && res.ptr == s.data() + s.size() && std::isfinite(out);
}

// As with `parse_number`, leftovers fail, so "1.5" and "12a" are refused; a number too big for a
// long fails through `ec`.
bool parse_int(const std::string& s, long& out) {
    auto res = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && res.ec == std::errc() && res.ptr == s.data() + s.size();
}

// Fills a local array first, so `out` keeps its old colour when any part is missing, not a whole
// number or outside 0 to 255.
bool parse_color(const std::string& s, Color& out) {
    int c[3];
    std::stringstream ss(s);
    std::string part;
    for (int i = 0; i < 3; ++i) {
        if (!std::getline(ss, part, ',')) return false;
        long v;
        if (!parse_int(part, v) || v < 0 || v > 255) return false;
        c[i] = static_cast<int>(v);
    }
    // A fourth part, as in "1,2,3,4", makes the whole text invalid.
    if (std::getline(ss, part, ',')) return false;
    out = {static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]), static_cast<uint8_t>(c[2])};
    return true;
}

// The largest magnitude a script may give a field. The game counts with its fields frame by frame
// (timers down, bout wins up) and turns numbers into whole numbers; from within this range it never
// leaves what an int holds.
constexpr double max_field_value = 1e9;

// The bounds are spelled out in the message, so they must be changed together with
// `max_field_value`.
std::string out_of_range(const std::string& value) {
    return "'" + value + "' is out of range: fields take -1000000000 to 1000000000, so that counting never overflows";
}

// Finds one field by name and sets it from text.
class FieldSetter final : public FieldVisitor {
public:
    FieldSetter(Room* room, const std::string& name, const std::string& value)
        : room_(room), name_(name), value_(value) {}
    bool found = false;
    std::string error;

    void field(std::string_view name, double& v) override {
        if (!match(name)) return;
        double d;
        if (!parse_number(value_, d)) error = "'" + value_ + "' is not a number";
        else if (std::fabs(d) > max_field_value) error = out_of_range(value_);
        else v = d;
    }
    void field(std::string_view name, int& v) override {
        if (!match(name)) return;
        long l;
        if (!parse_int(value_, l)) error = "'" + value_ + "' is not a whole number";
        else if (l < -max_field_value || l > max_field_value) error = out_of_range(value_);
        else v = static_cast<int>(l);
    }
    void field(std::string_view name, std::string& v) override {
        if (match(name)) v = value_;
    }
    void field(std::string_view name, std::optional<int>& v) override {
        if (!match(name)) return;
        long l;
        if (value_ == "null") v.reset();
        else if (!parse_int(value_, l)) error = "'" + value_ + "' is neither a whole number nor null";
        else if (l < -max_field_value || l > max_field_value) error = out_of_range(value_);
        else v = static_cast<int>(l);
    }
    void field(std::string_view name, std::optional<double>& v) override {
        if (!match(name)) return;
        double d;
        if (value_ == "null") v.reset();
        else if (!parse_number(value_, d)) error = "'" + value_ + "' is neither a number nor null";
        else if (std::fabs(d) > max_field_value) error = out_of_range(value_);
        else v = d;
    }
    void field(std::string_view name, Handle& v) override {
        if (!match(name)) return;
        long id;
        if (value_ == "null") {
            v = {};
        } else if (!room_) {
            error = "no instance " + value_ + " before the first room";
        } else if (parse_int(value_, id)) {
            auto& all = room_->instances();
            auto it = std::find_if(all.begin(), all.end(), [id](Instance* i) { return i->id == id && !i->destroyed; });
            if (it == all.end()) error = "no instance " + value_;
            else v = (*it)->handle;
        } else {
            error = "'" + value_ + "' is neither an instance id nor null";
        }
    }
    void field(std::string_view name, Color& v) override {
        if (match(name) && !parse_color(value_, v)) error = "'" + value_ + "' is not a colour R,G,B";
    }
    void field(std::string_view name, std::optional<Color>& v) override {
        if (!match(name)) return;
        Color c;
        if (value_ == "null") v.reset();
        else if (parse_color(value_, c)) v = c;
        else error = "'" + value_ + "' is neither a colour R,G,B nor null";
    }

private:
    bool match(std::string_view name) {
        if (found || name != name_) return false;
        found = true;
        return true;
    }
    Room* room_;  // null before the first room: the globals may be set then, instances not
    const std::string& name_;
    const std::string& value_;
};

// Standard fields of every instance, settable by scripts.
bool set_instance_basics(Instance& inst, const std::string& field, const std::string& value, std::string& error) {
    // False means the field is none of the four handled here, and the caller goes on to the
    // instance's own fields. True means it was dealt with, and `error` is written only if the
    // value was refused.
    double v;
    if (field != "x" && field != "y" && field != "hspeed" && field != "vspeed") return false;
    if (!parse_number(value, v)) {
        error = "'" + value + "' is not a number";
        return true;
    }
    // Speeds share the limit of positions. The message spells the number out, so it must follow
    // `max_coordinate`.
    if (std::fabs(v) > max_coordinate) {
        error = "'" + value + "' is out of range: positions and speeds take -1000000 to 1000000, "
                "as far as the physics world holds a body";
        return true;
    }
    // Goes through `move_to` instead of writing x or y, because that also tells the room's grid;
    // otherwise collision queries would go on finding the instance at its old place. The other
    // axis is passed back unchanged, and likewise for the speeds.
    if (field == "x") inst.move_to(v, inst.y);
    else if (field == "y") inst.move_to(inst.x, v);
    else if (field == "hspeed") inst.set_phy_speed(v, inst.phy_speed_y());
    else inst.set_phy_speed(inst.phy_speed_x(), v);
    return true;
}

// The `text` verb's argument: a quoted text with \\, \", \n, \t and \xHH escapes.
bool unquote_text(const std::string& q, std::string& out) {
    // The size test comes first: a lone quote mark would otherwise pass as both the opening and
    // the closing one.
    if (q.size() < 2 || q.front() != '"' || q.back() != '"') return false;
    out.clear();
    for (size_t i = 1; i + 1 < q.size(); ++i) {
        char c = q[i];
        // A bare quote inside the text is an error; it has to be written with a backslash.
        if (c == '"') return false;
        if (c != '\\') {
            out += c;
            continue;
        }
        // Steps to the character after the backslash and fails if that is the closing quote, since
        // a text ending in a lone backslash would have escaped its own end.
        if (++i + 1 >= q.size()) return false;
        char n = q[i];
        if (n == '\\' || n == '"') out += n;
        else if (n == 'n') out += '\n';
        else if (n == 't') out += '\t';
        else if (n == 'x' && i + 3 < q.size()) {
            // Both characters after the x must be used up as hex: \x41 gives the byte 0x41, 'A',
            // while \x4g stops after one digit and fails. The step of 2 here and the loop's own
            // step then pass over them.
            int v = 0;
            auto r = std::from_chars(q.data() + i + 1, q.data() + i + 3, v, 16);
            if (r.ec != std::errc() || r.ptr != q.data() + i + 3) return false;
            out += static_cast<char>(v);
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

// The words after "replay": seed=N lang=CODE room=NAME level=LEVEL-STRING dev=1, each at most once.
bool parse_header(std::istringstream& words, Script::Header& h, std::string& error) {
    // Words are split at blanks, so a value cannot contain one. On failure `h` may be partly
    // filled; `parse` then gives up the whole script.
    std::string w;
    std::set<std::string> seen;
    while (words >> w) {
        size_t eq = w.find('=');
        // Splits at the first '=', so a value may itself contain more of them: level=a=b gives the
        // key "level" and the value "a=b".
        std::string k = w.substr(0, eq), v = eq == std::string::npos ? "" : w.substr(eq + 1);
        if (eq == std::string::npos || v.empty()) {
            error = "the replay header takes KEY=VALUE words, not '" + w + "'";
            return false;
        }
        if (!seen.insert(k).second) {
            error = "the replay header gives " + k + " twice";
            return false;
        }
        if (k == "seed") {
            // Read as unsigned over the full 64 bits, so a minus sign is refused as well as
            // trailing characters.
            uint64_t n;
            auto r = std::from_chars(v.data(), v.data() + v.size(), n);
            if (r.ec != std::errc() || r.ptr != v.data() + v.size()) {
                error = "the replay seed is not a whole number";
                return false;
            }
            h.seed = n;
        } else if (k == "lang") {
            h.lang = v;
        } else if (k == "room") {
            h.room = v;
        } else if (k == "level") {
            h.level = v;
        } else if (k == "dev") {
            if (v != "0" && v != "1") {
                error = "the replay header's dev is 0 or 1, not '" + v + "'";
                return false;
            }
            h.dev = v == "1";
        } else {
            error = "the replay header has no key '" + k + "'";
            return false;
        }
    }
    // A header may name a room, a level or neither, but not both.
    if (!h.room.empty() && !h.level.empty()) {
        error = "the replay header names both a room and a level";
        return false;
    }
    return true;
}

}  // namespace

int key_code_of(const std::string& name) {
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    }
    static const std::pair<const char*, int> named[] = {
        {"back", key::back},   {"backspace", key::back}, {"escape", key::escape}, {"enter", key::enter},
        {"space", key::space}, {"left", key::left},      {"up", key::up},       {"right", key::right},
        {"down", key::down},   {"f11", key::f11},       {"ctrl", key::ctrl},     {"shift", key::shift},
        {"plus", key::plus},   {"minus", key::minus},
        {"gamepad_south", key::gamepad_south}, {"gamepad_east", key::gamepad_east},
        {"gamepad_west", key::gamepad_west},   {"gamepad_start", key::gamepad_start},
        {"gamepad_back", key::gamepad_back}};
    for (auto [n, code] : named)
        if (name == n) return code;
    return -1;
}

std::string key_name_of(int code) {
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) return std::string(1, static_cast<char>(code));
    switch (code) {
        case key::back: return "back";
        case key::escape: return "escape";
        case key::enter: return "enter";
        case key::space: return "space";
        case key::left: return "left";
        case key::up: return "up";
        case key::right: return "right";
        case key::down: return "down";
        case key::f11: return "f11";
        case key::ctrl: return "ctrl";
        case key::shift: return "shift";
        case key::plus: return "plus";
        case key::minus: return "minus";
        default: return "";
    }
}

// Leaves out whatever still has its default, and `parse_header` reads the rest back. The seed is
// optional, so a seed of 0 is written, unlike a missing one.
std::string write_header(const Script::Header& h) {
    std::string line = "replay";
    if (h.seed) line += " seed=" + std::to_string(*h.seed);
    if (!h.lang.empty()) line += " lang=" + h.lang;
    if (!h.room.empty()) line += " room=" + h.room;
    if (!h.level.empty()) line += " level=" + h.level;
    if (h.dev) line += " dev=1";
    return line;
}

// The counterpart of `unquote_text`: what is quoted here reads back byte for byte, and line breaks
// are escaped so that the text stays on one script line.
std::string quote_text(const std::string& utf8) {
    static const char hex[] = "0123456789abcdef";
    std::string out = "\"";
    // The bytes are taken as unsigned, or those of UTF-8 beyond ASCII could be negative and fall
    // under the control characters below.
    for (unsigned char c : utf8) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7f) {
            // Two hex digits, high half first: the byte 0x1b gives 1 and 11, written \x1b.
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);  // UTF-8 beyond ASCII stays as it is
        }
    }
    return out + '"';
}

std::optional<Script> Script::parse(const std::string& text, std::string& error) {
    Script script;
    // Editors on some systems start a UTF-8 file with a byte-order mark; it is not part of the first line.
    std::istringstream in(text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text);
    std::string raw;
    int line_no = 0;
    bool first_line = true;
    while (std::getline(in, raw)) {
        ++line_no;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        size_t first = raw.find_first_not_of(" \t");
        if (first == std::string::npos || raw[first] == '#') continue;
        auto fail = [&](const std::string& why) {
            error = "script line " + std::to_string(line_no) + ": " + why + ": " + raw;
            return std::nullopt;
        };
        std::istringstream words(raw);
        std::string frame_text;
        Event e;
        e.line = line_no;
        words >> frame_text;
        const bool is_first = first_line;
        first_line = false;
        if (frame_text == "replay") {
            if (!is_first) return fail("the replay header must be the first line");
            if (!parse_header(words, script.header.emplace(), error)) return fail(error);
            continue;
        }
        words >> e.verb;
        if (!parse_int(frame_text, e.frame) || e.frame < 0) return fail("the frame is not a whole number");

        auto take = [&](int n) {
            for (int i = 0; i < n; ++i) {
                std::string w;
                if (!(words >> w)) return false;
                e.args.push_back(w);
            }
            return true;
        };
        auto rest_of_line = [&]() {
            std::string r;
            std::getline(words, r);
            size_t s = r.find_first_not_of(" \t");
            return s == std::string::npos ? std::string() : r.substr(s);
        };
        auto no_more = [&]() {
            std::string extra;
            return !(words >> extra);
        };

        double num;
        long whole;
        if (e.verb == "touch") {
            if (!take(2)) return fail("touch needs an index and down, move or up");
            if (!parse_int(e.args[0], whole) || whole < 0 || whole >= touch_count)
                return fail("the touch index must be 0 to 4");
            // A copy: taking X and Y below grows args, which moves its strings.
            const std::string what = e.args[1];
            if (what == "down" || what == "move") {
                if (!take(2) || !parse_number(e.args[2], num) || !parse_number(e.args[3], num))
                    return fail("touch " + what + " needs X and Y");
            } else if (what != "up") {
                return fail("touch takes down, move or up");
            }
            if (!no_more()) return fail("too many words");
        } else if (e.verb == "key") {
            if (!take(2) || key_code_of(e.args[0]) < 0) return fail("key needs a known key name");
            if (e.args[1] != "press" && e.args[1] != "release") return fail("key takes press or release");
            if (!no_more()) return fail("too many words");
        } else if (e.verb == "text") {
            std::string typed;
            std::string quoted = rest_of_line();
            while (!quoted.empty() && (quoted.back() == ' ' || quoted.back() == '\t')) quoted.pop_back();
            if (!unquote_text(quoted, typed)) return fail("text needs one quoted text");
            e.rest = std::move(typed);
        } else if (e.verb == "quit") {
            if (!no_more()) return fail("too many words");
        } else if (e.verb == "end") {
            if (!no_more()) return fail("too many words");
            if (script.end) return fail("a script ends once");
            script.end = e.frame;
            continue;
        } else if (e.verb == "stick") {
            if (!take(2) || !parse_number(e.args[0], num) || std::fabs(num) > 1 || !parse_number(e.args[1], num) ||
                std::fabs(num) > 1 || !no_more())
                return fail("stick needs X and Y from -1 to 1");
        } else if (e.verb == "wheel") {
            if (!take(1) || !parse_int(e.args[0], whole) || whole == 0 || whole < -100 || whole > 100 || !no_more())
                return fail("wheel needs a whole number of notches, -100 to 100 and not 0");
        } else if (e.verb == "device") {
            Device d;
            if (!take(1) || !device_of(e.args[0], d) || !no_more()) return fail("device takes touch, keys or gamepad");
        } else if (e.verb == "reply") {
            if (!take(1) || !parse_int(e.args[0], whole)) return fail("reply needs a whole-number status");
            e.rest = rest_of_line();
        } else if (e.verb == "create") {
            if (!take(3) || !parse_number(e.args[1], num) || !parse_number(e.args[2], num))
                return fail("create needs KIND X Y");
            if (!no_more()) return fail("too many words");
        } else if (e.verb == "set") {
            if (!take(2)) return fail("set needs TARGET FIELD VALUE");
            e.rest = rest_of_line();
            if (e.rest.empty()) return fail("set needs a value");
        } else if (e.verb == "goto") {
            if (!take(1) || !no_more()) return fail("goto needs one room name");
        } else {
            return fail("unknown verb '" + e.verb + "'");
        }
        script.events.push_back(std::move(e));
    }
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return script;
}

bool ScriptInput::validate(const Game& game, std::string& error) const {
    for (const Script::Event& e : script_.events) {
        std::string where = "script line " + std::to_string(e.line) + ": ";
        if (e.verb == "create" && !game.kinds().by_name(e.args[0])) {
            error = where + "unknown kind '" + e.args[0] + "'";
            return false;
        }
        if (e.verb == "goto" && !game.room_exists(e.args[0])) {
            error = where + "unknown room '" + e.args[0] + "'";
            return false;
        }
        if (e.verb == "set") {
            const std::string& t = e.args[0];
            size_t hash = t.find('#');
            long n;
            if (t != "global" && t != "tuning" && !parse_int(t, n) &&
                (hash == std::string::npos || !game.kinds().by_name(t.substr(0, hash)) ||
                 !parse_int(t.substr(hash + 1), n) || n < 0)) {
                error = where + "the target must be global, tuning, an instance id or KIND#N with a known kind";
                return false;
            }
        }
    }
    return true;
}

// Must be called with rising frame numbers: `next_` only moves forward. An event whose frame has
// already gone by is passed over without being played.
void ScriptInput::poll(long frame, InputState& state) {
    error_.clear();
    while (next_ < script_.events.size() && script_.events[next_].frame <= frame) {
        // Moves on before the event is played, so one that fails is not tried again by the next
        // call.
        const Script::Event& e = script_.events[next_++];
        if (e.frame == frame) act(e, state);
        // The first error ends the call, leaving the rest of the frame's events unplayed; the line
        // number is added here because `set_field` does not know it.
        if (!error_.empty()) {
            error_ = "script line " + std::to_string(e.line) + ": " + error_;
            return;
        }
    }
}

void ScriptInput::act(const Script::Event& e, InputState& state) {
    double x = 0, y = 0;
    if (e.verb == "touch") {
        long i;
        parse_int(e.args[0], i);
        if (e.args.size() == 4) {
            parse_number(e.args[2], x);
            parse_number(e.args[3], y);
        }
        if (e.args[1] == "down") state.touch_down(static_cast<int>(i), x, y);
        else if (e.args[1] == "move") state.touch_move(static_cast<int>(i), x, y);
        else state.touch_up(static_cast<int>(i));
        return;
    }
    if (e.verb == "key") {
        int k = key_code_of(e.args[0]);
        if (e.args[1] == "press") state.key_down(k);
        else state.key_up(k);
        return;
    }
    if (e.verb == "text") {
        state.text += e.rest;
        return;
    }
    if (e.verb == "quit") {
        state.quit = true;
        return;
    }
    if (e.verb == "stick") {
        parse_number(e.args[0], x);
        parse_number(e.args[1], y);
        state.set_stick(x, y);
        return;
    }
    if (e.verb == "device") {
        device_of(e.args[0], state.last_device);
        return;
    }
    if (e.verb == "wheel") {
        long n = 0;
        parse_int(e.args[0], n);
        state.wheel += static_cast<int>(n);
        return;
    }
    if (!game_) return;
    if (on_game_event) on_game_event(e.frame, e);
    if (e.verb == "reply") {
        long status;
        parse_int(e.args[0], status);
        if (!game_->dialogs.answer(static_cast<int>(status), e.rest)) game_->warn("korbo: reply with no dialog open");
    } else if (e.verb == "create") {
        parse_number(e.args[1], x);
        parse_number(e.args[2], y);
        game_->room().create_piece(game_->kinds().by_name(e.args[0])->code, x, y,
                                   "script line " + std::to_string(e.line));
    } else if (e.verb == "set") {
        set_field(*game_, e.args[0], e.args[1], e.rest, error_);
    } else if (e.verb == "goto") {
        game_->goto_room(e.args[0]);
    }
}

bool set_field(Game& game, const std::string& target, const std::string& field, const std::string& value,
               std::string& error) {
    Room* current = game.has_room() ? &game.room() : nullptr;
    FieldSetter setter(current, field, value);
    if (target == "global") {
        game.state().fields(setter);
    } else if (target == "tuning") {
        game.state().tuning_fields(setter);
    } else {
        if (!current) {
            error = "no instance " + target + " before the first room";
            return false;
        }
        Room& room = *current;
        Instance* inst = nullptr;
        size_t hash = target.find('#');
        long n;
        if (hash != std::string::npos) {
            const KindInfo* kind = game.kinds().by_name(target.substr(0, hash));
            if (kind && parse_int(target.substr(hash + 1), n)) inst = room.nth(kind->code, static_cast<int>(n));
        } else if (parse_int(target, n)) {
            for (Instance* i : room.instances())
                if (i->id == n && !i->destroyed) inst = i;
        }
        if (!inst) {
            error = "no instance " + target + " in room " + room.name();
            return false;
        }
        if (set_instance_basics(*inst, field, value, error)) return error.empty();
        inst->fields(setter);
    }
    if (!setter.found) {
        error = "no field '" + field + "' in " + target;
        return false;
    }
    error = setter.error;
    return error.empty();
}

}  // namespace engine
