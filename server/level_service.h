// What the level server does with each request, apart from HTTP: paths and form bodies in, replies out.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "page_cache.h"
#include "protocol.h"
#include "rate_limit.h"
#include "storage.h"
#include "text_cache.h"
#include "write_queue.h"

namespace level_server {

struct ServiceOptions {
    RateLimit upload_limit{6, 10};   ///< per client address
    RateLimit rating_limit{60, 30};  ///< per client address
    std::int64_t max_page_size = 100;  ///< the largest `cantidad` served
    RateLimiter::Clock clock;          ///< for the rate limits; the steady clock when empty
    std::size_t text_cache_bytes = 64u << 20;  ///< download replies kept in memory; 0 keeps none
    RateLimit play_limit{30, 60};              ///< plays per client address, duplicates included
    double play_window_seconds = 3600;         ///< a client's play of a level counts once in this; 0: always
    std::size_t play_window_entries = 1000000;  ///< (client, level) pairs the window remembers at most
    RateLimiter::Clock wall_clock{};            ///< Unix seconds, for the play window; the system clock when empty
    double write_wait_seconds = 0;              ///< a write still queued after this is refused; 0: waits
    std::size_t limit_clients = 100000;        ///< buckets per limit at most
};

struct Reply {
    int status = 200;
    std::string body;
    std::int64_t level_id = 0;  ///< the stored level of an upload, for the request log; 0 otherwise
    std::string content_type{};  ///< empty: plain text
    std::string headers{};       ///< more header lines, each ending in CR LF
};

class LevelService {
public:
    /// Loads every level summary from `storage` into the lists and watches it for what other
    /// processes change. `storage` must outlive the service.
    LevelService(Storage& storage, ServiceOptions options = {});
    /// Waits for queued writes to commit.
    ~LevelService();
    LevelService(const LevelService&) = delete;
    LevelService& operator=(const LevelService&) = delete;

    /// The answer to a download that needs no database: a cached text or a refusal. Nothing when
    /// the text must be read from the store (off the event loops: `post` does it).
    std::optional<Reply> download_from_memory(std::string_view body);

    /// Answers a POST of a form `body` to `path` from the client at `address`; nothing for an unknown path.
    std::optional<Reply> post(std::string_view path, std::string_view body, std::string_view address);

    /// The reply to a POST whose body was too large for `path`.
    static Reply body_too_large(std::string_view path);

    /// A refusal of a request to `path` in the form the game reads right there: four capital O on the
    /// upload, "??" first on the download, no ';' on the lists. `reason` holds no capital O.
    static Reply refusal(std::string_view path, int status, std::string_view reason);

    /// Whether `path` is one of the game's eight requests.
    static bool is_game_path(std::string_view path);

    /// Whether a POST to `path` may wait for a write to commit (upload, play, rating); every other
    /// request is answered from memory or a quick read.
    static bool is_write_path(std::string_view path);

    /// Whether `path` is the upload, whose every refusal carries the four-O marker.
    static bool is_upload_path(std::string_view path);

    /// Whether `path` is the download.
    static bool is_download_path(std::string_view path);

    /// For monitoring: 200 while the last batch committed and the store is within reach, 503 with the
    /// reason otherwise.
    Reply health() const;

    const PageCache& lists() const { return cache_; }
    const OncePerWindow& play_window() const { return counted_plays_; }
    std::uint64_t write_batches() const { return writes_->batches(); }

private:
    Reply list(const Form& form, Order order) const;
    Reply search(const Form& form) const;
    Reply download(const Form& form);
    Reply upload(const Form& form, std::string_view address);
    Reply play(const Form& form, std::string_view address);
    Reply rate(const Form& form, std::string_view address);
    void warm_texts();
    std::optional<std::pair<std::int64_t, std::int64_t>> paging(const Form& form) const;
    bool known(std::int64_t id) const;

    // What other processes change reaches the lists through here.
    class Changes final : public ChangeSink {
    public:
        explicit Changes(LevelService& s) : s_(s) {}
        void levels_changed(std::span<const LevelState> levels) override;
        void levels_removed(std::span<const std::int64_t> ids) override;
        void resync() override;

    private:
        LevelService& s_;
    };

    Storage& storage_;
    ServiceOptions options_;
    PageCache cache_;
    TextCache texts_;
    RateLimiter upload_limiter_;
    RateLimiter rating_limiter_;
    RateLimiter play_limiter_;
    OncePerWindow counted_plays_;
    mutable std::mutex health_mutex_;
    std::string last_error_;
    Changes changes_{*this};
    std::atomic<bool> stopping_{false};
    std::thread warming_;                 // fills the cache of texts after start
    std::unique_ptr<Watch> watch_;        // stops before the lists it updates go
    std::unique_ptr<WriteQueue> writes_;  // last: its thread stops first
};

}  // namespace level_server
