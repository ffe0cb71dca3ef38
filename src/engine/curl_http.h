// The real Http backend: libcurl's multi interface, driven by the game's once-per-frame poll.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <curl/curl.h>

#include "engine/http.h"

namespace engine {

/// How long the game waits for a whole reply of the level server before it gives the request up as
/// failed, in milliseconds: the build setting KORBO_SERVER_WAIT_MS (15000), overridden at run time by
/// the environment variable of the same name. A value that is not a whole number from 100 to 600000
/// takes the build setting.
long server_wait_ms();

/// Transfers run inside libcurl between polls; no thread of ours ever touches them.
/// A transfer that ends with a whole reply is status 0 whatever its HTTP status; one that cannot
/// connect, times out or breaks off is status -1 with an empty text; while a reply is still arriving
/// one status-1 notice (no text) is given.
class CurlHttp final : public Http {
public:
    struct Limits {
        long connect_timeout_ms = 5000;  ///< a server that does not answer the connection fails after this
        long total_timeout_ms = 15000;   ///< a reply that has not come whole by then fails
        std::size_t max_body = 1 << 20;  ///< a longer reply body fails instead of filling memory
    };

    /// The game's limits: the whole wait is the setting `server_wait_ms`, the connection's at most 5 s of it.
    static Limits from_settings();

    CurlHttp() : CurlHttp(from_settings()) {}
    explicit CurlHttp(Limits limits);
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    /// Sends `form_body` as it is, as application/x-www-form-urlencoded.
    int post(const std::string& url, const std::string& form_body) override;
    /// Lets libcurl do whatever it can without waiting, then hands over the replies that ended.
    void poll(std::vector<AsyncReply>& out) override;

    /// Transfers started and not yet reported as ended.
    std::size_t in_flight() const { return transfers_.size(); }

    struct Transfer;

private:
    Limits limits_;
    CURLM* multi_ = nullptr;
    curl_slist* headers_ = nullptr;
    std::map<int, std::unique_ptr<Transfer>> transfers_;  ///< by handle
    std::vector<int> failed_at_start_;                    ///< requests libcurl would not even take
    int next_ = 1;
};

}  // namespace engine
