// Recording input: whatever another input source gives the game, written down as a replayable script.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "engine/input.h"

namespace engine {

/// Wraps any Input and writes, frame by frame, the changes its polls make to the input state as
/// script lines (`FRAME touch ...`, `key ...`, `text ...`, `quit`). It sits before the game's own
/// input hooks, so a replay feeds the game the same raw input. The script starts with `header`
/// (written at the first poll, so a run refused before its first frame leaves an empty file) and
/// ends, when the recorder goes, with `N end`, N the number of frames polled, so that the script
/// alone stops where the session stopped. Lines are flushed after every frame that has any.
class RecordingInput final : public Input {
public:
    /// Writes to `out` and closes it at the end. `header` is the script's first line.
    RecordingInput(std::unique_ptr<Input> inner, std::FILE* out, std::string header);
    ~RecordingInput() override;
    void poll(long frame, InputState& state) override;
    /// Writes one more event of the frame being polled: what the inner source did to the game
    /// itself rather than to the input state (a script's `set`, `create`, `reply`, `goto`).
    void note(long frame, const std::string& event);

private:

    std::unique_ptr<Input> inner_;
    std::FILE* out_;
    std::string header_;
    long last_frame_ = -1;
};

}  // namespace engine
