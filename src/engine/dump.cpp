// JSON Lines state dumps.
#include "engine/dump.h"

#include <charconv>
#include <cmath>

#include "engine/game.h"

namespace engine {

// Builds the JSON by appending straight to one string. `dump_state` writes the frame, room,
// globals and instances in turn, and passes a `JsonFields` visitor to the state and to each listed
// instance, whose `fields` calls back with its values. Each of those objects needs a fresh
// visitor, because the visitor remembers whether a comma is due.
void append_json_number(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    if (v == 0) v = 0;  // no "-0"
    char buf[64];
    // Without a precision, `to_chars` gives the shortest digits that read back as the same double,
    // whatever the locale. That takes at most 24 characters, so the buffer cannot run out.
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
}

void append_json_string(std::string& out, std::string_view s) {
    static const char hex[] = "0123456789abcdef";
    out += '"';
    // Unsigned, so UTF-8 bytes from 0x80 up pass through unchanged; as negative chars they would
    // fall under the 0x20 test and be escaped.
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

namespace {

class JsonFields final : public FieldVisitor {
public:
    JsonFields(std::string& out, const Room& room) : out_(out), room_(room) {}

    void field(std::string_view n, double& v) override { key(n); append_json_number(out_, v); }
    void field(std::string_view n, int& v) override { key(n); out_ += std::to_string(v); }
    void field(std::string_view n, std::string& v) override { key(n); append_json_string(out_, v); }
    void field(std::string_view n, std::optional<int>& v) override {
        key(n);
        out_ += v ? std::to_string(*v) : "null";
    }
    void field(std::string_view n, std::optional<double>& v) override {
        key(n);
        if (v) append_json_number(out_, *v);
        else out_ += "null";
    }
    // `Ref` fields arrive here too, through the base class template that passes on their handle.
    void field(std::string_view n, Handle& v) override {
        key(n);
        const Instance* i = room_.get(v);
        out_ += i ? std::to_string(i->id) : "null";
    }
    void field(std::string_view n, Color& v) override { key(n); color(v); }
    void field(std::string_view n, std::optional<Color>& v) override {
        key(n);
        if (v) color(*v);
        else out_ += "null";
    }

private:
    void key(std::string_view n) {
        if (!first_) out_ += ',';
        first_ = false;
        append_json_string(out_, n);
        out_ += ':';
    }
    void color(const Color& c) {
        out_ += '[' + std::to_string(c.r) + ',' + std::to_string(c.g) + ',' + std::to_string(c.b) + ']';
    }
    std::string& out_;
    const Room& room_;
    bool first_ = true;
};

}  // namespace

std::string dump_state(Game& game, const std::set<std::string>& kinds) {
    std::string out = "{\"frame\":" + std::to_string(game.frame_count() - 1) + ",\"room\":";
    Room& room = game.room();
    append_json_string(out, room.name());
    out += ",\"globals\":{";
    JsonFields globals(out, room);
    game.state().fields(globals);
    out += "},\"tuning\":{";
    JsonFields tuning(out, room);
    game.state().tuning_fields(tuning);
    out += "},\"instances\":[";
    bool first = true;
    for (Instance* inst : room.instances()) {
        if (inst->destroyed) continue;
        std::string_view kind = game.kinds().name_of(inst->code);
        if (!kinds.empty() && !kinds.count(std::string(kind))) continue;
        if (!first) out += ',';
        first = false;
        out += "{\"id\":" + std::to_string(inst->id) + ",\"kind\":";
        append_json_string(out, kind);
        out += ",\"x\":";
        append_json_number(out, inst->x);
        out += ",\"y\":";
        append_json_number(out, inst->y);
        out += ",\"fields\":{";
        JsonFields f(out, room);
        inst->fields(f);
        out += "}}";
    }
    out += "]}";
    return out;
}

}  // namespace engine
