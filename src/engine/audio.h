// Sound output: the interface, and the recorder that headless runs and tests read.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A playing sound; -1 is none.
using SoundHandle = int;

class Audio {
public:
    virtual ~Audio() = default;
    /// Starts a sound by its name; `loop` repeats it until stopped.
    virtual SoundHandle play(std::string_view name, bool loop) = 0;
    virtual void stop(SoundHandle h) = 0;
    /// Stops every playing instance of a sound.
    virtual void stop_sound(std::string_view name) = 0;
    virtual void stop_all() = 0;
    virtual bool playing(SoundHandle h) const = 0;
    /// Silences or restores every sound at the output, the player's own volume switch: sounds still
    /// start, stop and report as playing, and the game's sound setting is not touched.
    virtual void set_muted(bool muted) = 0;
    virtual bool muted() const = 0;
};

/// Keeps what was played and stopped, in order, instead of making a sound. Only the latest
/// `capacity()` events are kept (older ones drop out first), and plays are counted by name, so a run
/// of days holds no more than one of seconds.
class RecordingAudio final : public Audio {
public:
    /// Events kept by default: far more than any test looks back over, a few hundred kilobytes.
    static constexpr std::size_t default_capacity = 8192;
    struct Event {
        std::string what;  ///< "play", "loop", "stop", "stop_sound", "stop_all", "mute" or "unmute"
        std::string name;  ///< the sound's name, or empty
        SoundHandle handle = -1;
    };

    SoundHandle play(std::string_view name, bool loop) override;
    void stop(SoundHandle h) override;
    void stop_sound(std::string_view name) override;
    void stop_all() override;
    bool playing(SoundHandle h) const override;
    void set_muted(bool muted) override {
        muted_ = muted;
        note({muted ? "mute" : "unmute", "", -1});
    }
    bool muted() const override { return muted_; }

    /// The latest events, oldest first.
    const std::deque<Event>& events() const { return events_; }
    /// How many times a sound was started since the start or the last `clear`, however long ago.
    int plays(std::string_view name) const;
    /// Forgets the events and the counts.
    void clear() {
        events_.clear();
        plays_.clear();
        recorded_ = 0;
    }
    /// Events recorded since the start or the last `clear`, kept or not.
    std::size_t recorded() const { return recorded_; }
    std::size_t capacity() const { return capacity_; }
    /// Keeps at most `n` (at least 1) events from now on.
    void set_capacity(std::size_t n);

private:
    struct Voice {
        SoundHandle handle;
        std::string name;
        bool loop;
    };
    void note(Event e);
    std::deque<Event> events_;
    std::size_t capacity_ = default_capacity;
    std::size_t recorded_ = 0;
    std::map<std::string, int, std::less<>> plays_;
    std::vector<Voice> looping_;  // one-shot sounds end at once as far as `playing` is concerned
    SoundHandle next_ = 1;
    bool muted_ = false;
};

}  // namespace engine
