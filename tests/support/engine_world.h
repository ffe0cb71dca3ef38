// A bare runtime on headless services in a fresh working directory: no kind, sprite or global of the game.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/game.h"
#include "engine/script.h"
#include "level/level_string.h"

namespace korbo_test {

/// A temporary directory removed at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& content) const;
    std::string read(const std::string& name) const;

private:
    std::string path_;
};

/// What a world may be given beyond the headless defaults.
struct WorldOptions {
    uint64_t seed = 1;
    std::string workdir;                 ///< empty = a fresh temporary directory
    std::unique_ptr<engine::Http> http;  ///< null = no network: every request fails
    std::string server_url;              ///< empty = the build setting
};

/// A game on headless services (recording audio, scripted input) with seed 1 unless told otherwise.
/// `prepare` makes it a particular game before anything runs; without it the runtime is bare.
class EngineWorld {
public:
    explicit EngineWorld(WorldOptions options, const std::function<void(engine::Game&)>& prepare = {});
    ~EngineWorld();

    engine::Game& game() { return *game_; }
    engine::Room& room() { return game_->room(); }
    engine::RecordingAudio& audio() { return *audio_; }
    const std::string& workdir() const { return workdir_; }

    /// Starts in a room of data/rooms, or in one built from layout lines.
    void start(const std::string& room);
    void start_layout(const std::string& name, std::vector<std::string> layout);
    void step(int frames = 1);

    /// Input for the next frame, as a script line without its frame number ("touch 0 down 10 20").
    void input(const std::string& event);

protected:
    std::unique_ptr<TempDir> own_dir_;
    std::string workdir_;
    std::unique_ptr<engine::Game> game_;
    engine::RecordingAudio* audio_ = nullptr;
    class Feed;
    Feed* feed_ = nullptr;
};

/// A layout line from pieces.
std::string pieces(std::initializer_list<level::Piece> list);

}  // namespace korbo_test
