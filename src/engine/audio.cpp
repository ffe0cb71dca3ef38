// The recording audio backend.
#include "engine/audio.h"

#include <algorithm>

namespace engine {

void RecordingAudio::note(Event e) {
    events_.push_back(std::move(e));
    ++recorded_;
    while (events_.size() > capacity_) events_.pop_front();
}

void RecordingAudio::set_capacity(std::size_t n) {
    capacity_ = std::max<std::size_t>(n, 1);
    while (events_.size() > capacity_) events_.pop_front();
}

SoundHandle RecordingAudio::play(std::string_view name, bool loop) {
    SoundHandle h = next_++;
    note({loop ? "loop" : "play", std::string(name), h});
    auto it = plays_.find(name);
    if (it == plays_.end()) plays_.emplace(std::string(name), 1);
    else ++it->second;
    if (loop) looping_.push_back({h, std::string(name), loop});
    return h;
}

void RecordingAudio::stop(SoundHandle h) {
    if (h < 0) return;
    note({"stop", "", h});
    std::erase_if(looping_, [h](const Voice& v) { return v.handle == h; });
}

void RecordingAudio::stop_sound(std::string_view name) {
    note({"stop_sound", std::string(name), -1});
    std::erase_if(looping_, [name](const Voice& v) { return v.name == name; });
}

void RecordingAudio::stop_all() {
    note({"stop_all", "", -1});
    looping_.clear();
}

bool RecordingAudio::playing(SoundHandle h) const {
    return std::any_of(looping_.begin(), looping_.end(), [h](const Voice& v) { return v.handle == h; });
}

int RecordingAudio::plays(std::string_view name) const {
    auto it = plays_.find(name);
    return it == plays_.end() ? 0 : it->second;
}

}  // namespace engine
