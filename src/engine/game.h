// One run of the game: its state, rooms, the random generator, the services and the frame loop.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/canvas.h"
#include "engine/dialog_overlay.h"
#include "engine/dialogs.h"
#include "engine/draw.h"
#include "engine/files.h"
#include "engine/http.h"
#include "engine/input.h"
#include "engine/kinds.h"
#include "engine/platform.h"
#include "engine/rng.h"
#include "engine/room.h"
#include "engine/sprite_bank.h"
#include "engine/state.h"

namespace engine {

/// The backends a game runs on; tests and the headless runner pass the headless ones.
struct Services {
    std::unique_ptr<Canvas> canvas = std::make_unique<HeadlessCanvas>();
    std::unique_ptr<Audio> audio = std::make_unique<RecordingAudio>();
    std::unique_ptr<Input> input = std::make_unique<NoInput>();
    std::unique_ptr<Http> http = std::make_unique<OfflineHttp>();
    std::unique_ptr<Platform> platform = std::make_unique<Platform>("en");
};

struct GameConfig {
    std::string workdir = WorkDir::default_path();
    std::string data_dir;        ///< holds rooms/; empty = the build's data folder or $KORBO_DATA
    uint64_t seed = 1;
    std::string server_url;      ///< level server base address; empty = the build setting
};

class Game {
public:
    Game(GameConfig config, Services services);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Rng rng;
    /// The game's pictures as the runtime needs them: frames for animation, boxes for collisions.
    SpriteBank sprites;
    /// What the player does this frame, as the game's entities see it: nothing while a dialog is open.
    InputState input;
    Dialogs dialogs;
    Draw draw;

    KindRegistry& kinds() { return kinds_; }
    const KindRegistry& kinds() const { return kinds_; }
    Canvas& canvas() { return *canvas_; }
    Audio& audio() { return *services_.audio; }
    Http& http() { return *services_.http; }
    Platform& platform() { return *services_.platform; }
    const WorkDir& workdir() const { return workdir_; }
    const std::string& server_url() const { return server_url_; }

    /// The game's run-long state (its globals); an empty one until the game sets its own.
    GameState& state() { return *state_; }
    const GameState& state() const { return *state_; }
    void set_state(std::unique_ptr<GameState> s) { state_ = s ? std::move(s) : std::make_unique<GameState>(); }

    /// Sound only while the game's switch is on.
    SoundHandle play_sound(std::string_view name, bool loop = false) {
        return state_->sound_on() ? audio().play(name, loop) : -1;
    }

    /// Draw into another canvas (a screenshot frame) until set back; null restores the game's own.
    void use_canvas(Canvas* c);

    /// Room order from data/rooms/rooms.txt; every name has a layout data/rooms/NAME.txt.
    const std::vector<std::string>& room_order() const { return room_order_; }
    bool room_exists(std::string_view name) const;
    /// Adds a room built from layout lines held in memory (tests, levels made in the game); it joins
    /// the end of the room order, or replaces the layout of a room of that name. `source` is what
    /// warnings about its pieces name (the player's level file); empty names it "the room NAME".
    void add_room(const std::string& name, std::vector<std::string> layout, std::string source = {});
    Room& room() { return *room_; }
    bool has_room() const { return room_ != nullptr; }

    /// Runs once before the first room: the game's start-up sequence.
    std::function<void(Game&)> on_game_start;
    /// Runs after input is polled each frame (the keyboard standing in for touches).
    std::function<void(InputState&)> on_input;
    /// Draws what lies behind every instance, after the view is set; only on a canvas that draws.
    std::function<void(Game&, Canvas&)> on_draw_background;

    /// Starts the game in a room. False when the room is unknown.
    bool start(const std::string& first_room);
    /// Room changes take effect at the end of the frame.
    void goto_room(const std::string& name);
    void restart_room() { goto_room(room_->name()); }
    void next_room();
    void quit() { platform().quit(); }
    bool quit_requested() const { return services_.platform->quit_requested(); }

    /// One frame: timers, steps, animation, physics and contacts, drawing, removal and room change,
    /// then the replies that arrived are handed to every instance. Drawing is skipped on a canvas
    /// that does not draw, so draw handlers must leave the game's state alone.
    void frame();
    long frame_count() const { return frame_; }
    int64_t next_instance_id() { return next_id_++; }
    /// Handle generations, unique in the run; never 0, which is "none".
    uint32_t next_generation() {
        if (++generation_ == 0) generation_ = 1;
        return generation_;
    }

    /// Messages for the player of the terminal (bad files and such); each is printed once.
    void warn(const std::string& message);

private:
    void enter_room(const std::string& name);
    void draw_frame();
    void deliver_replies();

    GameConfig config_;
    Services services_;
    std::unique_ptr<GameState> state_ = std::make_unique<GameState>();
    Canvas* canvas_;
    KindRegistry kinds_;
    WorkDir workdir_;
    std::string data_dir_;
    std::string server_url_;
    std::vector<std::string> room_order_;
    struct LayoutInMemory {
        std::vector<std::string> lines;
        std::string source;
    };
    std::map<std::string, LayoutInMemory> layouts_in_memory_;
    std::unique_ptr<Room> room_;
    std::optional<std::string> pending_room_;
    std::vector<std::string> warned_;
    std::vector<AsyncReply> replies_;
    InputState raw_input_;  // the devices' input, before an open dialog takes it
    DialogOverlay overlay_;
    std::vector<Instance*> draw_order_;
    long frame_ = 0;
    int64_t next_id_ = 100001;
    uint32_t generation_ = 0;
};

}  // namespace engine
