// Replies that arrive between frames: from HTTP requests and from dialogs.
#pragma once

#include <string>

namespace engine {

struct AsyncReply {
    enum class Source { http, dialog } source = Source::http;
    int handle = -1;   ///< the handle the request or dialog returned when it was opened
    /// HTTP: below 0 failed, 0 complete, 1 still arriving. Dialog: 1 confirmed (yes), 0 cancelled (no).
    int status = 0;
    std::string text;  ///< HTTP: the body when complete; dialog: the text entered
};

}  // namespace engine
