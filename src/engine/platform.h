// What the game asks of the device: its language, opening a web address, ending the game.
#pragma once

#include <string>
#include <vector>

namespace engine {

class Platform {
public:
    explicit Platform(std::string language) : language_(std::move(language)) {}
    virtual ~Platform() = default;

    /// The device's two-letter language code ("es", "pt", "it", "fr", "ru", "en", ...).
    const std::string& language() const { return language_; }
    void set_language(std::string code) { language_ = std::move(code); }

    /// Opens a web address in the desktop's browser. The headless platform only records it.
    virtual void open_url(const std::string& url) { opened_.push_back(url); }
    const std::vector<std::string>& opened_urls() const { return opened_; }

    void quit() { quit_ = true; }
    bool quit_requested() const { return quit_; }

    /// The language of the environment (LC_ALL, LC_MESSAGES or LANG), "en" when unset.
    static std::string environment_language();

private:
    std::string language_;
    std::vector<std::string> opened_;
    bool quit_ = false;
};

}  // namespace engine
