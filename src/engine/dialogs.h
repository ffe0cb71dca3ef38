// Message boxes, text input and yes/no questions, answered asynchronously.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/async.h"

namespace engine {

/// The dialogs a screen may open. Each call returns a handle; the answer comes back as an
/// AsyncReply with that handle between frames.
class Dialogs {
public:
    struct Open {
        enum class Type { message, text, question } type = Type::message;
        int handle = -1;
        std::string text;          ///< the message, prompt or question
        std::string default_text;  ///< text input only
    };

    virtual ~Dialogs() = default;
    int show_message(const std::string& text) { return open({Open::Type::message, 0, text, ""}); }
    int get_string(const std::string& prompt, const std::string& initial) {
        return open({Open::Type::text, 0, prompt, initial});
    }
    int show_question(const std::string& question) { return open({Open::Type::question, 0, question, ""}); }

    /// The dialogs still waiting for an answer, oldest first.
    const std::deque<Open>& open_dialogs() const { return open_; }
    bool any_open() const { return !open_.empty(); }

    /// Answers the oldest open dialog (a script's `reply`, or the overlay's buttons).
    /// Returns false when none is open.
    bool answer(int status, const std::string& text);

    /// Moves the answers given since the last call into `out`. Called once between frames.
    void poll(std::vector<AsyncReply>& out);

private:
    int open(Open d);
    std::deque<Open> open_;
    std::vector<AsyncReply> answered_;
    int next_ = 1;
};

}  // namespace engine
