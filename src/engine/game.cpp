// The frame loop, room changes and room layouts.
#include "engine/game.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "level/level_string.h"

#ifndef KORBO_DATA_DIR
// Runs the game frame by frame over a single current room. Each frame polls input, gives it to an
// open dialog or to the game, advances timers, steps, animation and physics, dispatches contacts,
// draws, removes destroyed instances and then performs a requested room change. goto_room only
// records the wanted room, so the current one stays alive while its handlers run. Replies are
// delivered last, to whichever room is current by then. start must succeed before frame or
// next_room is called, since both dereference the room.
#define KORBO_DATA_DIR "data"
#endif
#ifndef KORBO_SERVER_URL
#define KORBO_SERVER_URL "http://127.0.0.1:8088"
#endif

namespace engine {

namespace {

// The first non-empty value wins: the given one, then the environment, then the built-in. A
// variable set to nothing counts as unset.
std::string setting(const std::string& given, const char* env, const char* built_in) {
    if (!given.empty()) return given;
    const char* v = std::getenv(env);
    return v && *v ? std::string(v) : std::string(built_in);
}

std::vector<std::string> read_lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    }
    // A file that cannot be opened gives the same empty list as one without usable lines.
    return lines;
}

}  // namespace

// Members are built in the order game.h declares them, so rng and draw read the parameters before
// config_ and services_ move them away. Moving the unique_ptr leaves the canvas at its address,
// which keeps draw's pointer good.
Game::Game(GameConfig config, Services services)
    : rng(config.seed),
      draw(services.canvas.get()),
      config_(std::move(config)),
      services_(std::move(services)),
      canvas_(services_.canvas.get()),
      workdir_(config_.workdir),
      data_dir_(setting(config_.data_dir, "KORBO_DATA", KORBO_DATA_DIR)),
      server_url_(setting(config_.server_url, "KORBO_SERVER_URL", KORBO_SERVER_URL)) {
    if (!workdir_.writable()) warn("korbo: " + workdir_.problem() + "; playing on, but nothing will be saved");
    room_order_ = read_lines(data_dir_ + "/rooms/rooms.txt");
    if (room_order_.empty()) warn("korbo: no room order in " + data_dir_ + "/rooms/rooms.txt");
}

Game::~Game() {
    room_.reset();  // instances go before the services they may hold handles of
}

void Game::warn(const std::string& message) {
    if (std::find(warned_.begin(), warned_.end(), message) != warned_.end()) return;
    warned_.push_back(message);
    std::fprintf(stderr, "%s\n", message.c_str());
}

void Game::use_canvas(Canvas* c) {
    canvas_ = c ? c : services_.canvas.get();
    draw.set_canvas(canvas_);
}

bool Game::room_exists(std::string_view name) const {
    return std::find(room_order_.begin(), room_order_.end(), name) != room_order_.end();
}

bool Game::start(const std::string& first_room) {
    if (!room_exists(first_room)) return false;
    // first_room is checked before this hook and entered after it, so rooms the hook adds cannot
    // make it valid.
    if (on_game_start) on_game_start(*this);
    enter_room(first_room);
    return true;
}

void Game::add_room(const std::string& name, std::vector<std::string> layout, std::string source) {
    if (!room_exists(name)) room_order_.push_back(name);
    if (source.empty()) source = "the room " + name;
    layouts_in_memory_[name] = {std::move(layout), std::move(source)};
}

void Game::goto_room(const std::string& name) {
    if (!room_exists(name)) {
        warn("korbo: there is no room " + name);
        return;
    }
    pending_room_ = name;
}

void Game::next_room() {
    auto it = std::find(room_order_.begin(), room_order_.end(), room_->name());
    if (it != room_order_.end() && std::next(it) != room_order_.end()) goto_room(*std::next(it));
}

void Game::enter_room(const std::string& name) {
    if (room_) {
        for (Instance* i : room_->instances())
            if (!i->destroyed) i->on_room_end();
        room_.reset();
    }
    room_ = std::make_unique<Room>(*this, name);
    auto in_memory = layouts_in_memory_.find(name);
    const bool from_file = in_memory == layouts_in_memory_.end();
    // What warnings about the layout name: its file, or where the layout held in memory came from.
    std::string path = from_file ? data_dir_ + "/rooms/" + name + ".txt" : in_memory->second.source;
    std::vector<std::string> lines = from_file ? read_lines(path) : in_memory->second.lines;
    if (lines.empty()) warn("korbo: the room layout " + path + " is missing or empty");
    for (const std::string& line : lines) {
        auto pieces = level::read_pieces(line);
        if (!pieces) {
            warn("korbo: skipped a malformed line in " + path);
            continue;
        }
        for (const level::Piece& p : *pieces) {
            if (!kinds_.by_code(p.code)) {
                warn("korbo: skipped a piece of unknown kind " + std::to_string(p.code) + " in " + path);
                continue;
            }
            room_->create_piece(p.code, p.x, p.y, path);
        }
    }
    // Room start runs once every piece exists; instances it creates get none of their own.
    std::vector<Instance*> present = room_->instances();
    for (Instance* i : present)
        if (!i->destroyed) i->on_room_start();
}

void Game::frame() {
    raw_input_.begin_frame();
    services_.input->poll(frame_, raw_input_);
    if (raw_input_.quit) quit();
    if (on_input) on_input(raw_input_);
    if (dialogs.any_open()) {
        overlay_.handle(dialogs, raw_input_, platform().language());
        // The game sees blank input, yet its timers, steps and physics below still run.
        input = InputState{};
        input.last_device = raw_input_.last_device;  // the controls stay as they were behind the dialog
    } else {
        input = raw_input_;
    }

    Room& r = *room_;
    r.run_timers();
    r.run_steps();
    r.animate(sprites);
    r.physics().step();
    r.after_physics();
    for (auto [a, b] : r.physics().touching()) {
        // The destroyed flags are tested again for the second side, as the first handler may have
        // destroyed either instance.
        if (a->takes_contacts() && !a->destroyed && !b->destroyed) a->on_contact(*b);
        if (b->takes_contacts() && !a->destroyed && !b->destroyed) b->on_contact(*a);
    }
    r.outside_checks();

    if (canvas_->draws()) draw_frame();

    r.sweep();
    if (pending_room_) {
        // The name moves to a local and the request is cleared first, so a goto_room made while
        // entering survives until the next frame.
        std::string next = std::move(*pending_room_);
        pending_room_.reset();
        enter_room(next);
    }
    ++frame_;
    deliver_replies();
}

void Game::draw_frame() {
    Room& r = *room_;
    canvas_->begin_frame();
    canvas_->set_view(r.view.x, r.view.y, r.view.w, r.view.h);
    draw.reset();
    if (on_draw_background) on_draw_background(*this, *canvas_);
    draw_order_.assign(r.instances().begin(), r.instances().end());
    // Larger depths are drawn first and end up behind: 10, then 0, then -5. Equal depths keep the
    // room's instance order.
    std::stable_sort(draw_order_.begin(), draw_order_.end(),
                     [](const Instance* a, const Instance* b) { return a->depth > b->depth; });
    for (Instance* inst : draw_order_)
        if (!inst->destroyed && inst->visible) inst->on_draw();
    overlay_.draw(*canvas_, dialogs, platform().language());
    canvas_->end_frame();
}

void Game::deliver_replies() {
    replies_.clear();
    services_.http->poll(replies_);
    dialogs.poll(replies_);
    for (const AsyncReply& reply : replies_) {
        const std::vector<Instance*>& all = room_->instances();
        // The count is fixed per reply, so instances a handler creates miss this reply but can get
        // the next.
        for (size_t i = 0, n = all.size(); i < n; ++i)
            if (!all[i]->destroyed) all[i]->on_async(reply);
    }
    // The frame's own sweep has already run, so instances destroyed by a reply are removed here.
    room_->sweep();
}

}  // namespace engine
