// Scripted input: one event a line, "FRAME VERB ARGS", played into a game frame by frame.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/input.h"

namespace engine {

class Game;

/// How a recorded session was started, so that the script alone replays it. (Declared outside
/// Script: a class nested in another is not complete for std::optional until the outer one is, and
/// some compilers refuse to construct it in place before then.)
struct ScriptHeader {
    std::optional<uint64_t> seed;
    std::string lang;   ///< empty = not recorded
    std::string room;   ///< empty = not recorded
    std::string level;  ///< the level string played, empty = none
    bool dev = false;   ///< the session ran with the developer's keys (`dev=1`)
};

/// A parsed script. Verbs: touch I down X Y | touch I move X Y | touch I up | key NAME press|release |
/// text "TYPED" | quit | end | reply STATUS TEXT... | create KIND X Y | set TARGET FIELD VALUE | goto ROOM.
/// Lines starting with '#' and blank lines are ignored. A recorded session starts with its header
/// line, `replay seed=N [lang=CODE] [room=NAME | level=LEVEL-STRING]`, before any event.
/// A gamepad: stick X Y (its steering, -1..1 each, y down; 0 0 centres it) and its buttons as keys
/// gamepad_south, gamepad_east, gamepad_west, gamepad_start, gamepad_back; device touch|keys|gamepad
/// sets the device the player last used. wheel N turns the mouse wheel N notches (above 0 away from
/// the player); a key with Ctrl is `key ctrl press`, then the key, then `key ctrl release`.
struct Script {
    using Header = ScriptHeader;
    std::optional<Header> header;

    struct Event {
        long frame = 0;
        int line = 0;
        std::string verb;
        std::vector<std::string> args;
        std::string rest;  ///< the text after the verb's fixed arguments (reply TEXT, set VALUE)
    };
    std::vector<Event> events;  ///< in frame order, then file order
    /// `N end`: the session stopped after N frames (0 .. N-1), so a replay runs that many.
    std::optional<long> end;

    /// Parses a whole script. On a malformed line returns nothing and says which line and why.
    static std::optional<Script> parse(const std::string& text, std::string& error);
};

/// The key code of a script key name ("A", "back", "space", "left", "f11", ...), or -1.
int key_code_of(const std::string& name);
/// The script name of a key code, the inverse of key_code_of; empty for a code no script can name.
std::string key_name_of(int code);

/// The header line of a recorded script (without its line break).
std::string write_header(const Script::Header& header);
/// Typed text as the argument of the `text` verb: quoted, with \\, \", \n, \t and \xHH escapes.
std::string quote_text(const std::string& utf8);

/// Plays a script into a game: input events through `poll`, and the other verbs on the game itself,
/// all at the start of their frame.
class ScriptInput final : public Input {
public:
    explicit ScriptInput(Script script) : script_(std::move(script)) {}
    void attach(Game& game) { game_ = &game; }
    void poll(long frame, InputState& state) override;
    /// A failure of the last poll (an unknown target or field), empty when all went well.
    const std::string& error() const { return error_; }

    /// Checks what can be checked before the run: kinds and rooms named by the script.
    bool validate(const Game& game, std::string& error) const;

    /// Told of every event that acts on the game rather than on the input state (reply, create,
    /// set, goto), as it is played; a recording copies them.
    std::function<void(long frame, const Script::Event&)> on_game_event;

private:
    void act(const Script::Event& e, InputState& state);
    Script script_;
    size_t next_ = 0;
    Game* game_ = nullptr;
    std::string error_;
};

/// Sets a field of the globals, of the tuning or of an instance from its text form. False with a
/// reason on failure.
bool set_field(Game& game, const std::string& target, const std::string& field, const std::string& value,
               std::string& error);

}  // namespace engine
