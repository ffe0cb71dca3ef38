// The request log: one line per request, gathered in memory and written out by a thread of its own.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace level_server {

/// One line per request: UTC time, method, path, status, milliseconds, the client's address and, for a
/// stored upload, the new level's id ("from 10.0.0.7 id=42"), so that the operator can tell who uploaded
/// a level and when. Never a body, never a query string, no other header: what a client sends stays out
/// of the log except the path, which is cut to 200 bytes with anything outside printable ASCII replaced.
/// Lines are flushed every 100 ms and at destruction, so a request does not wait for the disk.
class RequestLog {
public:
    /// Writes to `fd`, which the log does not own; -1 discards every line.
    explicit RequestLog(int fd);
    ~RequestLog();
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    void record(std::string_view method, std::string_view path, int status, double milliseconds,
                std::string_view address = {}, std::int64_t level_id = 0);

    /// Writes out what is gathered now.
    void flush();

    /// The line `record` writes, without the time stamp; for tests.
    static std::string format(std::string_view method, std::string_view path, int status, double milliseconds,
                              std::string_view address = {}, std::int64_t level_id = 0);

private:
    void flusher();
    void write_out(std::string& text);

    int fd_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string pending_;
    std::uint64_t dropped_ = 0;
    static constexpr std::size_t max_pending = 64u << 20;
    bool stopping_ = false;
    std::mutex write_mutex_;
    std::thread thread_;
};

}  // namespace level_server
