// The pictures kept in memory, least recently asked for dropped first, and the workers that draw them.
#include "web/level_pictures.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <list>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "validation.h"
#include "web/level_picture.h"

namespace level_server {
namespace {

// A level's picture never changes while the level exists; a removed level's goes within the hour.
constexpr std::string_view picture_caching = "Cache-Control: public, max-age=3600\r\n";

Reply no_level(std::int64_t id) { return Reply{404, "there is no level " + std::to_string(id)}; }

struct Picture {
    std::string png;
    std::string etag;  ///< quoted, from the bytes
};

std::string etag_of(std::string_view bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char buf[24];
    std::snprintf(buf, sizeof buf, "\"%016llx\"", static_cast<unsigned long long>(h));
    return buf;
}

// The level and size a picture path names.
struct Target {
    bool picture = false;
    std::int64_t id = 0;
    PictureSize size = PictureSize::small;
};

Target read_target(std::string_view path) {
    Target t;
    constexpr std::string_view prefix = "/levels/";
    if (path.substr(0, prefix.size()) != prefix) return t;
    std::string_view rest = path.substr(prefix.size());
    auto strip = [&](std::string_view suffix) {
        if (rest.size() > suffix.size() && rest.substr(rest.size() - suffix.size()) == suffix) {
            rest.remove_suffix(suffix.size());
            return true;
        }
        return false;
    };
    if (strip("-large.png"))
        t.size = PictureSize::large;
    else if (!strip(".png"))
        return t;
    auto id = parse_id(rest);
    if (!id) return t;
    t.picture = true;
    t.id = *id;
    return t;
}

}  // namespace

struct LevelPictures::Impl {
    LevelService& service;
    Storage& storage;
    PictureOptions options;

    // Pictures by (id, size), least recently asked for first.
    using Key = std::pair<std::int64_t, int>;
    mutable std::mutex pictures_mutex;
    std::list<std::pair<Key, std::shared_ptr<const Picture>>> lru;
    std::map<Key, decltype(lru)::iterator> pictures;
    std::size_t picture_bytes = 0;

    struct Job {
        Target target;
        HttpRequest request;
        std::function<void(Reply)> done;
    };
    std::mutex jobs_mutex;
    std::condition_variable jobs_ready;
    std::deque<Job> jobs;
    bool stopping = false;
    // Requests waiting for a picture being drawn: they get it when it is done, drawn once.
    std::map<Key, std::vector<Job>> waiting;
    std::vector<std::thread> workers;

    Impl(LevelService& s, Storage& st, PictureOptions o) : service(s), storage(st), options(o) {}

    static Key key(const Target& t) { return {t.id, t.size == PictureSize::small ? 0 : 1}; }

    std::shared_ptr<const Picture> find_picture(const Key& k) {
        std::lock_guard g(pictures_mutex);
        auto it = pictures.find(k);
        if (it == pictures.end()) return nullptr;
        lru.splice(lru.end(), lru, it->second);
        return it->second->second;
    }

    void keep_picture(const Key& k, std::shared_ptr<const Picture> p) {
        std::lock_guard g(pictures_mutex);
        if (pictures.count(k) || p->png.size() > options.picture_cache_bytes) return;
        picture_bytes += p->png.size();
        pictures[k] = lru.insert(lru.end(), {k, std::move(p)});
        while (picture_bytes > options.picture_cache_bytes && !lru.empty()) {
            picture_bytes -= lru.front().second->png.size();
            pictures.erase(lru.front().first);
            lru.pop_front();
        }
    }

    void forget(std::int64_t id) {
        std::lock_guard g(pictures_mutex);
        for (int size : {0, 1}) {
            auto it = pictures.find({id, size});
            if (it == pictures.end()) continue;
            picture_bytes -= it->second->second->png.size();
            lru.erase(it->second);
            pictures.erase(it);
        }
    }

    Reply picture_reply(const Picture& p, const HttpRequest& r) {
        Reply out;
        out.content_type = "image/png";
        out.headers = "ETag: " + p.etag + "\r\n" + std::string(picture_caching);
        const std::string* match = r.header("if-none-match");
        if (match && (match->find(p.etag) != std::string::npos || *match == "*")) {
            out.status = 304;
            return out;
        }
        out.body = p.png;
        return out;
    }

    std::optional<Reply> answer(const HttpRequest& r) {
        const Target t = read_target(r.path);
        if (!t.picture) return Reply{404, "unknown path"};
        if (r.method != "GET" && r.method != "HEAD") {
            Reply no{405, "only get and head are allowed here"};
            no.headers = "Allow: GET, HEAD\r\n";
            return no;
        }
        if (!service.lists().contains(t.id)) {
            forget(t.id);
            return no_level(t.id);
        }
        if (auto p = find_picture(key(t))) return picture_reply(*p, r);
        return std::nullopt;
    }

    // On a worker.
    void work(LevelPainter& painter, Job job) {
        const Key k = key(job.target);
        std::shared_ptr<const Picture> picture = find_picture(k);
        Reply failure;
        if (!picture) {
            std::optional<std::string> text;
            std::string error;
            try {
                text = storage.level_text(job.target.id);
            } catch (const std::exception& e) {
                error = e.what();
            }
            std::optional<std::string> png;
            auto level = service.lists().find(job.target.id);
            if (text && level)
                png = painter.draw(*text, level->background, static_cast<std::uint64_t>(job.target.id), job.target.size,
                                   error);
            else
                text.reset();
            if (png) {
                auto p = std::make_shared<Picture>();
                p->etag = etag_of(*png);
                p->png = std::move(*png);
                picture = p;
                if (!service.lists().removed(job.target.id)) keep_picture(k, picture);
            } else if (!text && error.empty()) {
                failure = no_level(job.target.id);
            } else {
                std::fprintf(stderr, "korbo-levels: cannot draw level %lld: %s\n", static_cast<long long>(job.target.id),
                             error.c_str());
                failure = Reply{500, "the picture of this level could not be drawn"};
            }
        }
        std::vector<Job> all;
        {
            std::lock_guard g(jobs_mutex);
            auto it = waiting.find(k);
            if (it != waiting.end()) {
                all = std::move(it->second);
                waiting.erase(it);
            }
        }
        all.push_back(std::move(job));
        for (Job& j : all) j.done(picture ? picture_reply(*picture, j.request) : failure);
    }

    void worker() {
        LevelPainter painter;
        while (true) {
            Job job;
            {
                std::unique_lock g(jobs_mutex);
                jobs_ready.wait(g, [&] { return stopping || !jobs.empty(); });
                if (stopping) return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            try {
                work(painter, std::move(job));
            } catch (const std::exception& e) {
                std::fprintf(stderr, "korbo-levels: web worker: %s\n", e.what());
            }
        }
    }

    void later(const HttpRequest& r, std::function<void(Reply)> done) {
        Job job{read_target(r.path), r, std::move(done)};
        job.request.body.clear();
        {
            std::unique_lock g(jobs_mutex);
            if (!stopping && jobs.size() < options.queue_limit) {
                // Asked for while it is being drawn or queued: wait for that drawing.
                auto it = waiting.find(key(job.target));
                if (it != waiting.end()) {
                    it->second.push_back(std::move(job));
                    return;
                }
                waiting[key(job.target)];
                jobs.push_back(std::move(job));
                g.unlock();
                jobs_ready.notify_one();
                return;
            }
        }
        job.done(Reply{503, "the server is busy drawing, try again in a moment"});
    }

    void stop() {
        std::deque<Job> left;
        std::map<Key, std::vector<Job>> left_waiting;
        {
            std::lock_guard g(jobs_mutex);
            if (stopping && workers.empty()) return;
            stopping = true;
        }
        jobs_ready.notify_all();
        for (auto& t : workers) t.join();
        workers.clear();
        {
            std::lock_guard g(jobs_mutex);
            left.swap(jobs);
            left_waiting.swap(waiting);
        }
        for (Job& j : left) j.done(Reply{503, "the server is stopping"});
        for (auto& [k, js] : left_waiting)
            for (Job& j : js) j.done(Reply{503, "the server is stopping"});
    }
};

LevelPictures::LevelPictures(LevelService& service, Storage& storage, PictureOptions options)
    : impl_(std::make_unique<Impl>(service, storage, options)) {
    for (int i = 0; i < std::max(1, options.draw_threads); ++i) impl_->workers.emplace_back([this] { impl_->worker(); });
}

LevelPictures::~LevelPictures() { stop(); }

bool LevelPictures::is_picture_path(std::string_view path) { return read_target(path).picture; }

std::optional<Reply> LevelPictures::answer(const HttpRequest& request) { return impl_->answer(request); }

void LevelPictures::later(const HttpRequest& request, std::function<void(Reply)> done) {
    impl_->later(request, std::move(done));
}

void LevelPictures::stop() { impl_->stop(); }

}  // namespace level_server
