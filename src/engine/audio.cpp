// The recording audio backend.
#include "engine/audio.h"

#include <algorithm>

namespace engine {

// Logs starts and stops as events, and keeps a separate list of looping voices, which is the list
// `playing` searches. A one-shot sound gets a handle and an event but never joins that list, so
// `playing` is false for it straight away.
SoundHandle RecordingAudio::play(std::string_view name, bool loop) {
    SoundHandle h = next_++;
    events_.push_back({loop ? "loop" : "play", std::string(name), h});
    if (loop) looping_.push_back({h, std::string(name), loop});
    return h;
}

void RecordingAudio::stop(SoundHandle h) {
    // A negative handle means no sound, so nothing is logged; any other handle is logged even if
    // it is not looping.
    if (h < 0) return;
    events_.push_back({"stop", "", h});
    std::erase_if(looping_, [h](const Voice& v) { return v.handle == h; });
}

void RecordingAudio::stop_sound(std::string_view name) {
    events_.push_back({"stop_sound", std::string(name), -1});
    std::erase_if(looping_, [name](const Voice& v) { return v.name == name; });
}

void RecordingAudio::stop_all() {
    events_.push_back({"stop_all", "", -1});
    looping_.clear();
}

bool RecordingAudio::playing(SoundHandle h) const {
    return std::any_of(looping_.begin(), looping_.end(), [h](const Voice& v) { return v.handle == h; });
}

// Counts from the event log, so `clear()` restarts the count while loops go on playing.
int RecordingAudio::plays(std::string_view name) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [name](const Event& e) {
        return (e.what == "play" || e.what == "loop") && e.name == name;
    }));
}

}  // namespace engine
