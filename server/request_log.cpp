// Formatting and background writing of the request log.
#include "request_log.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace level_server {
namespace {

// Cuts before it replaces, so at most `max` bytes are added, one for each byte taken. A blank or
// line break inside a field also becomes '?', which keeps one request on one line with its fields
// apart: "/a b" is logged as "/a?b".
void append_clean(std::string& out, std::string_view text, std::size_t max) {
    if (text.size() > max) text = text.substr(0, max);
    for (char c : text) out += (c > ' ' && c < 0x7f) ? c : '?';
}

}  // namespace

// The thread runs as soon as it is constructed and uses the other members, so `thread_` must stay
// the last one declared.
RequestLog::RequestLog(int fd) : fd_(fd), thread_([this] { flusher(); }) {}

RequestLog::~RequestLog() {
    {
        // Set under the mutex, so that the flusher cannot check `stopping_` and then miss the
        // wake-up.
        std::lock_guard g(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    // Picks up lines recorded after the flusher's last swap, which its loop leaves behind once
    // `stopping_` is set.
    flush();
}

std::string RequestLog::format(std::string_view method, std::string_view path, int status, double milliseconds,
                               std::string_view address, std::int64_t level_id) {
    std::string line;
    append_clean(line, method.empty() ? std::string_view("-") : method, 16);
    line += ' ';
    append_clean(line, path.empty() ? std::string_view("-") : path, 200);
    char tail[48];
    std::snprintf(tail, sizeof tail, " %d %.2fms", status, milliseconds);
    line += tail;
    if (!address.empty()) {
        line += " from ";
        append_clean(line, address, 64);
    }
    if (level_id > 0) line += " id=" + std::to_string(level_id);
    line += '\n';
    return line;
}

void RequestLog::record(std::string_view method, std::string_view path, int status, double milliseconds,
                        std::string_view address, std::int64_t level_id) {
    if (fd_ < 0) return;
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    const int millis = static_cast<int>(duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char stamp[96];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
    // Formatted before the lock is taken, so that concurrent requests wait only for the appends.
    std::string line = format(method, path, status, milliseconds, address, level_id);
    std::lock_guard g(mutex_);
    if (pending_.size() > max_pending) {  // the log cannot keep up: drop lines rather than memory
        ++dropped_;
        return;
    }
    // The first line accepted after a gap reports the gap, under its own time stamp.
    if (dropped_) {
        pending_ += stamp;
        pending_ += std::to_string(dropped_) + " log lines dropped\n";
        dropped_ = 0;
    }
    pending_ += stamp;
    pending_ += line;
}

void RequestLog::flush() {
    std::string text;
    {
        std::lock_guard g(mutex_);
        text.swap(pending_);
    }
    write_out(text);
}

void RequestLog::write_out(std::string& text) {
    if (fd_ < 0 || text.empty()) return;
    // Keeps a `flush` and the flusher from mixing their partial writes; `record` never takes this
    // mutex.
    std::lock_guard g(write_mutex_);
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // a log that cannot be written must not stop the service
        // A write may take only part of the text; the next one goes on from there.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

void RequestLog::flusher() {
    std::unique_lock g(mutex_);
    while (!stopping_) {
        wake_.wait_for(g, std::chrono::milliseconds(100), [&] { return stopping_; });
        std::string text;
        text.swap(pending_);
        // Released during the write so that `record` can go on appending, then retaken for the
        // loop test and the wait.
        g.unlock();
        write_out(text);
        g.lock();
    }
}

}  // namespace level_server
