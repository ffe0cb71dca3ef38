// The community's screens in a headless world whose requests a test answers: taps, replies, messages.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "community/http_grabada.h"
#include "support/world.h"

namespace korbo_test {

struct Pantallas : ::testing::Test {
    HttpGrabada* http = nullptr;
    std::unique_ptr<World> w;

    /// A fresh game on `dir` (a new temporary one when empty), its settings file first when given.
    void abrir(const std::string& dir = "", const std::string& ajustes = "") {
        auto h = std::make_unique<HttpGrabada>();
        http = h.get();
        w = std::make_unique<World>(WorldOptions{1, dir, std::move(h), "http://levels.test"});
        w->game().platform().set_language("en");
        if (!ajustes.empty()) w->settings(ajustes);
    }
    Globales& g() { return w->g(); }

    /// A finger down and up on a screen point, a frame each.
    void tocar(double x, double y) {
        w->input("touch 0 down " + std::to_string(x) + " " + std::to_string(y));
        w->step();
        w->input("touch 0 up");
        w->step();
    }
    void tecla_atras() {
        w->input("key back press");
        w->step();
        w->input("key back release");
        w->step();
    }
    /// Answers a request between frames, as the network would.
    void responder(int handle, int status, std::string cuerpo = "") {
        http->por_entregar.push_back({engine::AsyncReply::Source::http, handle, status, std::move(cuerpo)});
        w->step();
    }
    /// Answers the latest request.
    void responder_ultimo(int status, std::string cuerpo = "") {
        ASSERT_FALSE(http->envios.empty()) << "nothing was sent";
        responder(http->envios.back().handle, status, std::move(cuerpo));
    }
    /// The path and body of the latest request, "path?body".
    std::string ultimo() const {
        if (http->envios.empty()) return "(none)";
        const auto& e = http->envios.back();
        return e.url.substr(std::string("http://levels.test").size()) + "?" + e.cuerpo;
    }
    std::vector<std::string> mensajes() {
        std::vector<std::string> m;
        for (const auto& d : w->game().dialogs.open_dialogs()) m.push_back(d.text);
        return m;
    }
    void cerrar_mensajes() {
        auto& d = w->game().dialogs;
        while (d.any_open()) d.answer(1, "");
        w->step();
    }
};

}  // namespace korbo_test
