// The web side of the level server: the page of levels, each level's page, its pictures and its text.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "http_request.h"
#include "level_service.h"
#include "storage.h"

namespace level_server {

struct WebOptions {
    int draw_threads = 2;                        ///< workers that draw pictures and read level texts
    std::size_t picture_cache_bytes = 64u << 20;  ///< PNGs kept in memory, least recently asked for dropped first
    std::size_t queue_limit = 4096;              ///< jobs waiting for a worker at most; past it: 503
};

/// Pages are made on the event loop from the lists in memory, like the game's lists; a picture kept
/// in memory is answered there too. A picture to draw and a text to read go to the site's own
/// workers, which never take the game's writers or readers, so drawing never holds up a game request.
class WebSite {
public:
    WebSite(LevelService& service, Storage& storage, WebOptions options = {});
    /// Stops the workers; see `stop`.
    ~WebSite();
    WebSite(const WebSite&) = delete;
    WebSite& operator=(const WebSite&) = delete;

    /// Whether `path` is one of the site's: `/` and what lies under `/levels/`.
    static bool is_web_path(std::string_view path);

    /// The answer to a GET or HEAD of a web path, when memory holds it; nothing when a worker must
    /// make it: then call `later`.
    std::optional<Reply> answer(const HttpRequest& request);

    /// Makes the answer on a worker and hands it to `done`, on that worker's thread. `done` is called
    /// exactly once, also when the queue is full (a 503) or the site stops first.
    void later(const HttpRequest& request, std::function<void(Reply)> done);

    /// Stops the workers: what is queued is answered 503 at once, what is under way finishes.
    void stop();

    /// Pictures drawn so far, for the tests and the logs.
    std::size_t pictures_drawn() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace level_server
