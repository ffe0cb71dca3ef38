// libcurl multi transfers, advanced and collected once between frames.
#include "engine/curl_http.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#ifndef KORBO_SERVER_WAIT_MS
#define KORBO_SERVER_WAIT_MS "15000"
#endif

namespace engine {

struct CurlHttp::Transfer {
    int handle = 0;
    CURL* easy = nullptr;
    std::string form;  ///< libcurl reads the request body from here until the transfer ends
    std::string body;
    std::size_t max_body = 0;
    bool too_long = false;
    bool noticed = false;  ///< the still-arriving notice was given
};

namespace {

size_t collect(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<CurlHttp::Transfer*>(user);
    size_t n = size * count;
    if (n > t.max_body - t.body.size()) {
        t.too_long = true;
        return 0;  // taking less than offered makes libcurl abort the transfer
    }
    t.body.append(data, n);
    return n;
}

}  // namespace

long server_wait_ms() {
    auto leer = [](const char* v, long def) {
        if (!v || !*v) return def;
        char* end = nullptr;
        long n = std::strtol(v, &end, 10);
        return *end == '\0' && n >= 100 && n <= 600000 ? n : def;
    };
    const long built_in = leer(KORBO_SERVER_WAIT_MS, 15000);
    return leer(std::getenv("KORBO_SERVER_WAIT_MS"), built_in);
}

CurlHttp::Limits CurlHttp::from_settings() {
    Limits l;
    l.total_timeout_ms = server_wait_ms();
    l.connect_timeout_ms = std::min(l.connect_timeout_ms, l.total_timeout_ms);
    return l;
}

CurlHttp::CurlHttp(Limits limits) : limits_(limits) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    // "Expect:" stops libcurl from waiting for a 100 Continue before it sends a large level.
    for (const char* line : {"Content-Type: application/x-www-form-urlencoded", "Expect:"})
        if (curl_slist* l = curl_slist_append(headers_, line)) headers_ = l;
}

CurlHttp::~CurlHttp() {
    for (auto& [handle, t] : transfers_) {
        curl_multi_remove_handle(multi_, t->easy);
        curl_easy_cleanup(t->easy);
    }
    transfers_.clear();
    if (multi_) curl_multi_cleanup(multi_);
    curl_slist_free_all(headers_);
    curl_global_cleanup();
}

int CurlHttp::post(const std::string& url, const std::string& form_body) {
    int handle = next_++;
    auto t = std::make_unique<Transfer>();
    t->handle = handle;
    t->form = form_body;
    t->max_body = limits_.max_body;
    t->easy = multi_ ? curl_easy_init() : nullptr;
    if (!t->easy) {
        failed_at_start_.push_back(handle);
        return handle;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->form.data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->form.size()));
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers_);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    // Small requests on a kept-alive connection must not sit out the delayed-acknowledgement timer.
    curl_easy_setopt(e, CURLOPT_TCP_NODELAY, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits_.connect_timeout_ms);
    // The screen stays locked until a reply comes; a dead server must end in a failure, not never.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits_.total_timeout_ms);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.max_body));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
        curl_easy_cleanup(e);
        failed_at_start_.push_back(handle);
        return handle;
    }
    transfers_.emplace(handle, std::move(t));
    return handle;
}

void CurlHttp::poll(std::vector<AsyncReply>& out) {
    for (int h : failed_at_start_) out.push_back({AsyncReply::Source::http, h, -1, ""});
    failed_at_start_.clear();
    if (transfers_.empty()) return;

    int running = 0;
    curl_multi_perform(multi_, &running);

    // The messages die with their easy handle, so note what ended before cleaning anything up.
    std::vector<std::pair<int, CURLcode>> ended;
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        char* p = nullptr;
        curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &p);
        ended.emplace_back(reinterpret_cast<Transfer*>(p)->handle, m->data.result);
    }
    std::sort(ended.begin(), ended.end());
    for (auto [handle, result] : ended) {
        auto it = transfers_.find(handle);
        Transfer& t = *it->second;
        bool ok = result == CURLE_OK && !t.too_long;
        out.push_back({AsyncReply::Source::http, handle, ok ? 0 : -1, ok ? std::move(t.body) : std::string()});
        curl_multi_remove_handle(multi_, t.easy);
        curl_easy_cleanup(t.easy);
        transfers_.erase(it);
    }

    for (auto& [handle, t] : transfers_) {
        if (t->noticed || t->body.empty()) continue;
        t->noticed = true;
        out.push_back({AsyncReply::Source::http, handle, 1, ""});
    }
}

}  // namespace engine
