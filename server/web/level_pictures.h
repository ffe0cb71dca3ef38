// The pictures of the levels on the web pages: drawn by the game, kept in memory, served with an ETag.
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

struct PictureOptions {
    int draw_threads = 2;                        ///< workers that draw pictures
    std::size_t picture_cache_bytes = 64u << 20;  ///< PNGs kept in memory, least recently asked for dropped first
    std::size_t queue_limit = 4096;              ///< jobs waiting for a worker at most; past it: 503
};

/// A picture kept in memory is answered on the event loop; one to draw goes to the site's own
/// workers, which never take the game's writers or readers, so drawing never holds up a game request.
class LevelPictures {
public:
    /// Levels are known by `service`'s lists (an unknown or removed one has no picture); their texts
    /// are read from `storage`.
    LevelPictures(LevelService& service, Storage& storage, PictureOptions options = {});
    /// Stops the workers; see `stop`.
    ~LevelPictures();
    LevelPictures(const LevelPictures&) = delete;
    LevelPictures& operator=(const LevelPictures&) = delete;

    /// Whether `path` names a level's picture: `/levels/ID.png` (the thumbnail) or `/levels/ID-large.png`.
    static bool is_picture_path(std::string_view path);

    /// The answer to a request for a picture, when memory holds it or the level is unknown; nothing
    /// when a worker must draw it: then call `later`.
    std::optional<Reply> answer(const HttpRequest& request);

    /// Draws the picture on a worker and hands the answer to `done`, on that worker's thread. `done` is called
    /// exactly once, also when the queue is full (a 503) or the site stops first.
    void later(const HttpRequest& request, std::function<void(Reply)> done);

    /// Stops the workers: what is queued is answered 503 at once, what is under way finishes.
    void stop();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace level_server
