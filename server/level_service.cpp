// The eight requests of the game, the rate limits and the health report.
#include "level_service.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>

#include "level/server_paths.h"
#include "validation.h"

namespace level_server {
namespace {

namespace paths = level::paths;

// List refusals hold no ';', so the game reads them as an empty page.
Reply list_refusal(std::string text) { return {400, std::move(text)}; }

// A download reply is cut between its first two '?': an error starting with "??" reads as an empty
// level rather than as a level text made of the error message.
Reply download_refusal(int status, std::string_view text) { return {status, "??" + std::string(text)}; }

Reply upload_refusal(int status, std::string_view reason) { return {status, upload_refused_body(reason)}; }

const char* const repeat_play = "not counted: this address played this level within the play window";

const char* const storage_down = "the level store is not available, try again later";

void report_read_failure(const char* what) {
    static std::atomic<std::int64_t> last_second{0};
    const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::steady_clock::now().time_since_epoch()).count();
    std::int64_t last = last_second.load();
    if (now != last && last_second.compare_exchange_strong(last, now))
        std::fprintf(stderr, "korbo-levels: a download failed: %s\n", what);
}

}  // namespace

LevelService::LevelService(Storage& storage, ServiceOptions options)
    : storage_(storage),
      options_(std::move(options)),
      texts_(options_.text_cache_bytes),
      upload_limiter_(options_.upload_limit, options_.clock, options_.limit_clients),
      rating_limiter_(options_.rating_limit, options_.clock, options_.limit_clients),
      play_limiter_(options_.play_limit, options_.clock, options_.limit_clients),
      counted_plays_(options_.play_window_seconds, options_.wall_clock, options_.play_window_entries) {
    // Watching starts before the levels are read, so that nothing another process commits meanwhile
    // is missed; what it tells is taken in once they are.
    watch_ = storage_.watch(changes_);
    storage_.for_each_state([&](const LevelState& l) { cache_.add(l.level, l.revision); });
    watch_->start();
    if (options_.text_cache_bytes > 0) warming_ = std::thread([this] { warm_texts(); });
    // The plays counted within the window before a restart are counted still.
    storage_.keep_play_window(counted_plays_.window(), counted_plays_.capacity());
    if (counted_plays_.enabled()) {
        const double since = (options_.wall_clock ? options_.wall_clock() : std::chrono::duration<double>(
                                  std::chrono::system_clock::now().time_since_epoch()).count()) - counted_plays_.window();
        storage_.for_each_window_play(since, counted_plays_.capacity(),
                                      [&](const WindowPlay& p) { counted_plays_.remember(p.client, p.level_id, p.at); });
    }
    writes_ = std::make_unique<WriteQueue>(
        storage_,
        [this](std::span<const WriteOp> batch, std::span<const WriteResult> results) {
            cache_.apply(batch, results);
            // A new level is about to be asked for by whoever browses the newest ones.
            for (std::size_t i = 0; i < batch.size(); ++i)
                if (batch[i].kind == WriteOp::Kind::upload && results[i].found)
                    texts_.put(results[i].id, std::make_shared<const std::string>(download_body(batch[i].text)));
        },
        [this](const std::string& error) {
            std::lock_guard g(health_mutex_);
            // Told once when writes start failing and once when they work again, not at every batch.
            if (error != last_error_ && !error.empty()) std::fprintf(stderr, "korbo-levels: writes fail: %s\n", error.c_str());
            if (error.empty() && !last_error_.empty()) std::fprintf(stderr, "korbo-levels: writes work again\n");
            last_error_ = error;
        },
        1024, options_.write_wait_seconds);
}

LevelService::~LevelService() {
    stopping_ = true;
    if (warming_.joinable()) warming_.join();
}

// The newest levels' download replies, up to three quarters of the cache (the rest is left to what is
// asked for and uploaded from now on): most downloads are of levels browsed among the newest, and a
// server that starts with an empty cache sends every first download to the database. Taken in oldest
// first, so that the cache's round drops the oldest of them first.
void LevelService::warm_texts() {
    const std::size_t budget = options_.text_cache_bytes / 4 * 3;
    std::vector<std::pair<std::int64_t, std::shared_ptr<const std::string>>> newest;
    std::size_t bytes = 0;
    try {
        storage_.for_each_text([&](std::int64_t id, const std::string& text) {
            if (stopping_) return false;
            auto body = std::make_shared<const std::string>(download_body(text));
            bytes += body->size();
            if (bytes > budget) return false;
            newest.emplace_back(id, std::move(body));
            return true;
        });
    } catch (const StorageError& e) {
        std::fprintf(stderr, "korbo-levels: the cache of texts starts empty: %s\n", e.what());
    }
    for (auto it = newest.rbegin(); it != newest.rend() && !stopping_; ++it) {
        texts_.put(it->first, std::move(it->second));
        if (cache_.removed(it->first)) texts_.erase(it->first);  // removed while it was read
    }
}

void LevelService::Changes::levels_changed(std::span<const LevelState> levels) { s_.cache_.merge(levels); }

void LevelService::Changes::levels_removed(std::span<const std::int64_t> ids) {
    s_.cache_.remove(ids);
    for (std::int64_t id : ids) s_.texts_.erase(id);
    std::fprintf(stderr, "korbo-levels: %zu level%s removed by the operator\n", ids.size(), ids.size() == 1 ? "" : "s");
}

void LevelService::Changes::resync() {
    // Taken in by slices, so that list requests are not held up for the whole scan.
    std::vector<LevelState> slice;
    slice.reserve(1024);
    s_.storage_.for_each_state([&](const LevelState& l) {
        slice.push_back(l);
        if (slice.size() == 1024) {
            s_.cache_.merge(slice);
            slice.clear();
        }
    });
    s_.cache_.merge(slice);
}

bool LevelService::is_upload_path(std::string_view path) { return path == paths::upload; }

bool LevelService::is_download_path(std::string_view path) { return path == paths::download; }

std::optional<Reply> LevelService::download_from_memory(std::string_view body) {
    auto form = parse_form(body);
    if (!form) return download_refusal(400, "malformed form body");
    auto id = parse_id(form->get("id").value_or(""));
    if (!id) return download_refusal(400, "bad id");
    if (auto hit = texts_.find(*id)) return Reply{200, *hit};
    // Removed, or never listed on a store of this server's alone: nothing to read.
    if (cache_.removed(*id) || (!storage_.shared() && !cache_.contains(*id))) return download_refusal(404, "no such level");
    return std::nullopt;
}

Reply LevelService::body_too_large(std::string_view path) {
    if (is_upload_path(path)) return upload_refusal(413, "the level is too large");
    return {413, "request body too large"};
}

Reply LevelService::refusal(std::string_view path, int status, std::string_view reason) {
    if (path == paths::upload) return upload_refusal(status, reason);
    if (path == paths::download) return download_refusal(status, reason);
    std::string text(reason);
    std::replace(text.begin(), text.end(), ';', ',');
    return {status, std::move(text)};
}

bool LevelService::is_game_path(std::string_view path) {
    static const std::string_view known[] = {paths::newest, paths::best,   paths::most_played, paths::search,
                                             paths::download, paths::upload, paths::play,        paths::rate};
    return std::find(std::begin(known), std::end(known), path) != std::end(known);
}

bool LevelService::is_write_path(std::string_view path) {
    return path == paths::upload || path == paths::play || path == paths::rate;
}

std::optional<Reply> LevelService::post(std::string_view path, std::string_view body, std::string_view address) {
    if (!is_game_path(path)) return std::nullopt;
    auto form = parse_form(body);
    if (!form) {
        if (path == paths::upload) return upload_refusal(400, "malformed form body");
        if (path == paths::download) return download_refusal(400, "malformed form body");
        return Reply{400, "malformed form body"};
    }
    try {
        if (path == paths::newest) return list(*form, Order::newest);
        if (path == paths::best) return list(*form, Order::best);
        if (path == paths::most_played) return list(*form, Order::most_played);
        if (path == paths::search) return search(*form);
        if (path == paths::download) return download(*form);
        if (path == paths::upload) return upload(*form, address);
        if (path == paths::play) return play(*form, address);
        return rate(*form, address);
    } catch (const StorageError& e) {
        // Write failures reach the operator through the writer; a read failure is told here, at most
        // once a second. The client only learns to retry.
        if (path == paths::download) report_read_failure(e.what());
        if (path == paths::upload) return upload_refusal(503, storage_down);
        if (path == paths::download) return download_refusal(503, storage_down);
        return Reply{503, storage_down};
    }
}

std::optional<std::pair<std::int64_t, std::int64_t>> LevelService::paging(const Form& form) const {
    auto count = parse_bounded(form.get("cantidad").value_or(""), 1, options_.max_page_size);
    auto page = parse_bounded(form.get("pagina").value_or(""), 1, 1'000'000'000);
    if (!count || !page) return std::nullopt;
    return std::pair{(*page - 1) * *count, *count};
}

Reply LevelService::list(const Form& form, Order order) const {
    auto p = paging(form);
    if (!p) return list_refusal("cantidad must be 1 to " + std::to_string(options_.max_page_size) + " and pagina from 1");
    Reply r;
    r.body.reserve(static_cast<std::size_t>(p->second) * 40);
    cache_.page(order, p->first, p->second, r.body);
    return r;
}

Reply LevelService::search(const Form& form) const {
    auto p = paging(form);
    if (!p) return list_refusal("cantidad must be 1 to " + std::to_string(options_.max_page_size) + " and pagina from 1");
    auto word = form.get("busqueda").value_or("");
    if (!valid_search_word(word)) return list_refusal("busqueda must be 1 to 15 letters or digits");
    Reply r;
    cache_.search(to_lower(word), p->first, p->second, r.body);
    return r;
}

Reply LevelService::download(const Form& form) {
    auto id = parse_id(form.get("id").value_or(""));
    if (!id) return download_refusal(400, "bad id");
    if (auto hit = texts_.find(*id)) return {200, *hit};
    auto text = storage_.level_text(*id);
    if (!text) return download_refusal(404, "no such level");
    auto body = std::make_shared<const std::string>(download_body(*text));
    texts_.put(*id, body);
    // A removal that came while the text was read must not leave it in the cache: it goes out of the
    // lists before its text goes out of the cache, so one of the two sees the other.
    if (cache_.removed(*id)) {
        texts_.erase(*id);
        return download_refusal(404, "no such level");
    }
    return {200, *body};
}

// Every limit is charged only once a request is known to be good: a refused request spends nothing.
Reply LevelService::upload(const Form& form, std::string_view address) {
    auto name = form.get("nombre").value_or("");
    if (!valid_name(name)) return upload_refusal(400, "the name must be 1 to 15 letters or digits");
    auto background = parse_background(form.get("fondo").value_or(""));
    if (!background) return upload_refusal(400, "the background must be 1 to 5");
    auto text = form.get("datos");
    if (!text) return upload_refusal(400, "the level text is missing");
    auto level = check_level_text(*text);
    if (!level.canonical) return upload_refusal(400, level.problem);
    if (!upload_limiter_.allow(address)) return upload_refusal(429, "too many uploads from this address, wait a while");
    // The score and play count that the upload carries are not trusted: a level starts unrated with one play.
    WriteOp op;
    op.kind = WriteOp::Kind::upload;
    op.name = std::string(name);
    op.background = *background;
    op.text = std::move(*level.canonical);
    WriteResult r = writes_->run(std::move(op));
    return {200, upload_stored_body(r.id), r.id};
}

bool LevelService::known(std::int64_t id) const {
    if (cache_.contains(id)) return true;
    // On a shared store the level may be another server's, uploaded a moment ago and not yet told
    // here; the write finds out. A removed one is gone for everyone.
    return storage_.shared() && !cache_.removed(id);
}

// "ok" says the play was counted, and only then. The game does not read the reply; a repeat within
// the window is answered 200 too, saying it was not counted.
Reply LevelService::play(const Form& form, std::string_view address) {
    auto id = parse_id(form.get("id").value_or(""));
    if (!id) return {400, "bad id"};
    if (!known(*id)) return {404, "no such level"};
    if (!play_limiter_.allow(address)) return {429, "too many plays from this address, wait a while"};
    const std::string client = client_key(address);
    auto at = counted_plays_.first(client, *id);
    if (!at) return {200, repeat_play};
    WriteOp op;
    op.kind = WriteOp::Kind::play;
    op.id = *id;
    if (counted_plays_.enabled()) {
        // The store checks the window too: on a shared database the client may have played the level
        // through another server.
        op.client = client;
        op.at = *at;
    }
    WriteResult r;
    try {
        r = writes_->run(std::move(op));
    } catch (...) {
        counted_plays_.forget(client, *id);  // not counted, so the client's next play is
        throw;
    }
    if (!r.found) return {404, "no such level"};
    if (r.repeat) return {200, repeat_play};
    return {200, "ok"};
}

Reply LevelService::rate(const Form& form, std::string_view address) {
    auto id = parse_id(form.get("id").value_or(""));
    if (!id) return {400, "bad id"};
    auto stars = parse_stars(form.get("puntuacion").value_or(""));
    if (!stars) return {400, "puntuacion must be a whole number from 1 to 5"};
    if (!known(*id)) return {404, "no such level"};
    if (!rating_limiter_.allow(address)) return {429, "too many ratings from this address, wait a while"};
    WriteOp op;
    op.kind = WriteOp::Kind::rating;
    op.id = *id;
    op.stars = *stars;
    op.client = client_key(address);  // one rating per client and level: a new one replaces the old
    if (!writes_->run(std::move(op)).found) return {404, "no such level"};
    return {200, "ok"};
}

Reply LevelService::health() const {
    const std::string store_problem = storage_.problem();
    if (!store_problem.empty()) return {503, "failing: the store is out of reach: " + store_problem + "\n"};
    std::lock_guard g(health_mutex_);
    if (!last_error_.empty()) return {503, "failing: " + last_error_ + "\n"};
    return {200, "ok " + std::to_string(cache_.size()) + " levels\n"};
}

}  // namespace level_server
