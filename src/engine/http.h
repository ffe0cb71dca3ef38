// HTTP requests whose replies come back between frames, matched by handle.
#pragma once

#include <string>
#include <vector>

#include "engine/async.h"

namespace engine {

class Http {
public:
    virtual ~Http() = default;
    /// Starts a POST of a form body to `url`; returns the request's handle. Never blocks.
    virtual int post(const std::string& url, const std::string& form_body) = 0;
    /// Moves the replies that arrived since the last call into `out`. Called once between frames.
    virtual void poll(std::vector<AsyncReply>& out) = 0;
};

/// No network: every request fails at the next poll, as a request to an unreachable server would.
class OfflineHttp final : public Http {
public:
    int post(const std::string&, const std::string&) override {
        pending_.push_back(next_);
        return next_++;
    }
    void poll(std::vector<AsyncReply>& out) override {
        for (int h : pending_) out.push_back({AsyncReply::Source::http, h, -1, ""});
        pending_.clear();
    }

private:
    std::vector<int> pending_;
    int next_ = 1;
};

}  // namespace engine
