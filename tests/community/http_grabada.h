// An Http that keeps what the game sends and hands back only the replies a test gives it.
#pragma once

#include <string>
#include <vector>

#include "engine/http.h"

namespace korbo_test {

/// Keeps what is sent; the test decides which replies come back and when.
class HttpGrabada final : public engine::Http {
public:
    struct Envio {
        int handle;
        std::string url, cuerpo;
    };
    std::vector<Envio> envios;
    std::vector<engine::AsyncReply> por_entregar;

    int post(const std::string& url, const std::string& cuerpo) override {
        envios.push_back({next_, url, cuerpo});
        return next_++;
    }
    void poll(std::vector<engine::AsyncReply>& out) override {
        for (auto& r : por_entregar) out.push_back(std::move(r));
        por_entregar.clear();
    }

private:
    int next_ = 1;
};

}  // namespace korbo_test
