// Scripted input for headless runs: one event a line, "FRAME VERB ARGS".
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/input.h"

namespace engine {

class Game;

/// A parsed script. Verbs: touch I down X Y | touch I move X Y | touch I up | key NAME press|release |
/// reply STATUS TEXT... | create KIND X Y | set TARGET FIELD VALUE | goto ROOM. Lines starting
/// with '#' and blank lines are ignored.
/// A gamepad: stick X Y (its steering, -1..1 each, y down; 0 0 centres it) and its buttons as keys
/// gamepad_south, gamepad_east, gamepad_west, gamepad_start, gamepad_back; device touch|keys|gamepad
/// sets the device the player last used.
struct Script {
    struct Event {
        long frame = 0;
        int line = 0;
        std::string verb;
        std::vector<std::string> args;
        std::string rest;  ///< the text after the verb's fixed arguments (reply TEXT, set VALUE)
    };
    std::vector<Event> events;  ///< in frame order, then file order

    /// Parses a whole script. On a malformed line returns nothing and says which line and why.
    static std::optional<Script> parse(const std::string& text, std::string& error);
};

/// The key code of a script key name ("A", "back", "space", "left", "f11", ...), or -1.
int key_code_of(const std::string& name);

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

private:
    void act(const Script::Event& e, InputState& state);
    Script script_;
    size_t next_ = 0;
    Game* game_ = nullptr;
    std::string error_;
};

/// Sets a field of the globals or of an instance from its text form. False with a reason on failure.
bool set_field(Game& game, const std::string& target, const std::string& field, const std::string& value,
               std::string& error);

}  // namespace engine
