// Recording input: the changes each poll makes to the input state, written as script lines.
#include "engine/record.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <set>
#include <vector>

#include "engine/script.h"

namespace engine {

namespace {

std::string number(double v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);  // shortest form that reads back exactly
    return std::string(buf, r.ptr);
}

std::string touch_line(int i, const char* what) { return "touch " + std::to_string(i) + " " + what; }

std::string touch_at(int i, const char* what, const Touch& t) {
    return touch_line(i, what) + " " + number(t.x) + " " + number(t.y);
}

// The events that take a touch from `b` (before the poll) to `a` (after it).
void touch_events(int i, const Touch& b, const Touch& a, std::vector<std::string>& out) {
    const bool moved = a.x != b.x || a.y != b.y;
    if (!b.down) {
        if (a.pressed) {
            out.push_back(touch_at(i, "down", a));
            if (a.lift_next) out.push_back(touch_line(i, "up"));  // a tap within the frame
        } else if (moved) {
            out.push_back(touch_at(i, "move", a));
        }
    } else if (a.released) {
        if (moved) out.push_back(touch_at(i, "move", a));
        out.push_back(touch_line(i, "up"));
        if (a.down) out.push_back(touch_at(i, "down", a));
        if (a.lift_next) out.push_back(touch_line(i, "up"));
    } else if (moved) {
        out.push_back(touch_at(i, "move", a));
    }
}

// Applies one recorded event to a copy of the state, as a replay will.
void apply(InputState& s, int k, bool press) {
    if (press) s.key_down(k);
    else s.key_up(k);
}

}  // namespace

RecordingInput::RecordingInput(std::unique_ptr<Input> inner, std::FILE* out, std::string header)
    : inner_(std::move(inner)), out_(out), header_(std::move(header)) {}

RecordingInput::~RecordingInput() {
    if (last_frame_ >= 0) note(last_frame_ + 1, "end");
    std::fclose(out_);
}

void RecordingInput::note(long frame, const std::string& event) {
    std::fprintf(out_, "%ld %s\n", frame, event.c_str());
}

void RecordingInput::poll(long frame, InputState& state) {
    if (last_frame_ < 0) std::fprintf(out_, "%s\n", header_.c_str());
    last_frame_ = frame;
    const InputState before = state;
    inner_->poll(frame, state);

    std::vector<std::string> events;
    for (int i = 0; i < touch_count; ++i) touch_events(i, before.touch[static_cast<size_t>(i)],
                                                       state.touch[static_cast<size_t>(i)], events);

    // Keys go through a copy of the state, so that a key that moves another with it (Escape is also
    // the back key) is written once. Escape goes first for that reason.
    InputState shadow = before;
    std::set<int> keys(before.held.begin(), before.held.end());
    keys.insert(state.held.begin(), state.held.end());
    keys.insert(state.pressed.begin(), state.pressed.end());
    keys.insert(state.released.begin(), state.released.end());
    std::vector<int> order;
    if (keys.erase(key::escape)) order.push_back(key::escape);
    order.insert(order.end(), keys.begin(), keys.end());
    for (int k : order) {
        const bool ah = state.held.count(k), ap = state.pressed.count(k), ar = state.released.count(k);
        const bool al = state.key_lifts_next(k);
        const bool sh = shadow.held.count(k), sp = shadow.pressed.count(k), sr = shadow.released.count(k);
        if (ah == sh && ap == sp && ar == sr && al == shadow.key_lifts_next(k)) continue;
        std::string name = key_name_of(k);
        if (name.empty()) {
            events.push_back("# key " + std::to_string(k) + " has no script name and is not recorded");
            continue;
        }
        std::vector<bool> steps;  // true = press
        if (!sh) {
            if (ap) steps.push_back(true);
        } else if (ar) {
            steps.push_back(false);
            if (ah) steps.push_back(true);
        }
        if (al) steps.push_back(false);  // a tap within the frame
        for (bool press : steps) {
            events.push_back("key " + name + (press ? " press" : " release"));
            apply(shadow, k, press);
        }
    }

    if (state.text.size() > before.text.size()) events.push_back("text " + quote_text(state.text.substr(before.text.size())));
    if (state.quit && !before.quit) events.push_back("quit");
    if (state.wheel != before.wheel)
        events.push_back("wheel " + std::to_string(std::clamp(state.wheel - before.wheel, -100, 100)));
    if (state.stick_x != before.stick_x || state.stick_y != before.stick_y)
        events.push_back("stick " + number(state.stick_x) + " " + number(state.stick_y));
    // The events above set the device as they replay; a device they do not end on is written out.
    Device implied = before.last_device;
    for (const std::string& e : events) {
        if (e.rfind("touch ", 0) == 0 && e.find(" down ") != std::string::npos) {
            implied = Device::touch;
        } else if (e.rfind("stick ", 0) == 0 && e != "stick 0 0") {
            implied = Device::gamepad;
        } else if (e.rfind("key ", 0) == 0 && e.size() > 10 && e.compare(e.size() - 6, 6, " press") == 0) {
            const int k = key_code_of(e.substr(4, e.size() - 10));
            implied = is_gamepad_key(k) ? Device::gamepad : Device::keys;
        }
    }
    if (state.last_device != implied) events.push_back(std::string("device ") + device_name(state.last_device));

    for (const std::string& e : events) {
        if (e[0] == '#') std::fprintf(out_, "%s\n", e.c_str());
        else note(frame, e);
    }
    if (!events.empty()) std::fflush(out_);
}

}  // namespace engine
