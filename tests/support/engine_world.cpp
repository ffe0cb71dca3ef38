// The bare headless world.
#include "support/engine_world.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace korbo_test {

// Builds a game without screen, sound or network and lets a test drive it frame by frame. The
// constructor chooses the directory, hands the services over to the game and keeps plain pointers
// to the audio and the feed, which the game then owns. Input lines wait in the feed until a frame
// polls it, and are then parsed as a small script for that frame.
TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "korbo-test-XXXXXX").string();
    char* made = mkdtemp(tmpl.data());
    if (!made) throw std::runtime_error("mkdtemp failed");
    path_ = made;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Gives the owner access again, in case a test took it away. Both calls report through ec,
    // since a destructor must not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& content) const {
    std::ofstream(file(name), std::ios::binary) << content;
}

std::string TempDir::read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Feeds script lines queued by the test into the frame that comes next.
class EngineWorld::Feed final : public engine::Input {
public:
    std::vector<std::string> queued;
    engine::Game* game = nullptr;
    void poll(long frame, engine::InputState& state) override {
        if (queued.empty()) return;
        std::string text;
        // At frame 12, "touch 0 down 10 20" becomes "12 touch 0 down 10 20". Lines queued together
        // all fall on the same frame.
        for (const std::string& e : queued) text += std::to_string(frame) + " " + e + "\n";
        queued.clear();
        std::string error;
        auto script = engine::Script::parse(text, error);
        if (!script) {
            ADD_FAILURE() << error;
            return;
        }
        engine::ScriptInput in(std::move(*script));
        in.attach(*game);
        in.poll(frame, state);
        if (!in.error().empty()) ADD_FAILURE() << in.error();
    }
};

EngineWorld::EngineWorld(WorldOptions o, const std::function<void(engine::Game&)>& prepare) {
    if (o.workdir.empty()) {
        own_dir_ = std::make_unique<TempDir>();
        workdir_ = own_dir_->path();
    } else {
        workdir_ = o.workdir;
    }
    engine::Services s;
    if (o.http) s.http = std::move(o.http);
    auto audio = std::make_unique<engine::RecordingAudio>();
    audio_ = audio.get();
    s.audio = std::move(audio);
    auto feed = std::make_unique<Feed>();
    feed_ = feed.get();
    s.input = std::move(feed);
    engine::GameConfig c;
    c.workdir = workdir_;
    c.seed = o.seed;
    c.server_url = o.server_url;
    game_ = std::make_unique<engine::Game>(c, std::move(s));
    // The game needs its services first, so the feed learns of it only now, before any frame can
    // poll.
    feed_->game = game_.get();
    if (prepare) prepare(*game_);
}

// Members go in reverse order: the game is destroyed before own_dir_ removes its directory.
EngineWorld::~EngineWorld() = default;

void EngineWorld::start(const std::string& room) { ASSERT_TRUE(game_->start(room)) << "no room " << room; }

void EngineWorld::start_layout(const std::string& name, std::vector<std::string> layout) {
    game_->add_room(name, std::move(layout));
    start(name);
}

void EngineWorld::step(int frames) {
    for (int i = 0; i < frames; ++i) game_->frame();
}

void EngineWorld::input(const std::string& event) { feed_->queued.push_back(event); }

std::string pieces(std::initializer_list<level::Piece> list) { return level::write_pieces(list); }

}  // namespace korbo_test
