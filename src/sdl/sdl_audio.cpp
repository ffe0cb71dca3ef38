// The SDL_mixer backend: every synthesised sound made into a chunk once, voices on mixer channels.
#include <SDL.h>
#include <SDL_mixer.h>

#ifdef KORBO_HAVE_ALSA
#include <alsa/error.h>
#endif

#include <string>
#include <unordered_map>
#include <vector>

#include "art/art.h"
#include "sdl/sdl_backends.h"

namespace sdl {

namespace {

constexpr int channel_count = 32;
constexpr int channel_bits = 6;  // a handle is (generation << channel_bits) | channel
static_assert(channel_count <= (1 << channel_bits));

// The music tracks are played like any other sound under these names.
int music_index(std::string_view name) {
    if (name.size() == 7 && name.substr(0, 6) == "musica" && name[6] >= '1' && name[6] < '1' + art::music_track_count)
        return name[6] - '1';
    return -1;
}

#ifdef KORBO_HAVE_ALSA
void alsa_quiet(const char*, int, const char*, int, const char*, ...) {}
#endif

// The sound library prints eight lines of its configuration search on a machine without a sound
// card, before SDL reports the one failure that matters; SDL loads the same library, so its handler
// is ours to set.
void quiet_sound_library() {
#ifdef KORBO_HAVE_ALSA
    snd_lib_error_set_handler(alsa_quiet);
#endif
}

}  // namespace

struct SdlAudio::Impl {
    struct Clip {
        std::string name;
        std::vector<Uint8> data;  // in the device's format; Mix_QuickLoad_RAW does not copy it
        Mix_Chunk* chunk = nullptr;
    };
    std::vector<Clip> clips;
    std::unordered_map<std::string, size_t> by_name;
    int generation[channel_count] = {};
    int clip_of[channel_count];  // what each channel was last given, -1 none
    bool audio_started = false;
    bool mixer_open = false;
    bool muted = false;

    Impl() {
        for (int& c : clip_of) c = -1;
    }
    ~Impl() {
        if (mixer_open) Mix_HaltChannel(-1);
        if (mixer_open && muted) Mix_MasterVolume(MIX_MAX_VOLUME);  // the mixer's volume outlives us
        for (Clip& c : clips)
            if (c.chunk) Mix_FreeChunk(c.chunk);
        if (mixer_open) Mix_CloseAudio();
        if (audio_started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Converts mono 16-bit samples to the opened format and keeps them as a chunk under `name`.
    bool add(const std::string& name, const art::Sound& sound, std::string& error) {
        if (sound.samples.empty() || by_name.count(name)) return true;
        int freq = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&freq, &format, &channels);
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, art::Sound::sample_rate, format, static_cast<Uint8>(channels),
                              freq) < 0) {
            error = std::string("cannot convert sounds to the device format: ") + SDL_GetError();
            return false;
        }
        Clip clip;
        clip.name = name;
        const size_t bytes = sound.samples.size() * sizeof(int16_t);
        clip.data.resize(bytes * static_cast<size_t>(cvt.len_mult));
        SDL_memcpy(clip.data.data(), sound.samples.data(), bytes);
        if (cvt.needed) {
            cvt.buf = clip.data.data();
            cvt.len = static_cast<int>(bytes);
            if (SDL_ConvertAudio(&cvt) < 0) {
                error = std::string("cannot convert sound ") + name + ": " + SDL_GetError();
                return false;
            }
            clip.data.resize(static_cast<size_t>(cvt.len_cvt));
        } else {
            clip.data.resize(bytes);
        }
        clip.chunk = Mix_QuickLoad_RAW(clip.data.data(), static_cast<Uint32>(clip.data.size()));
        if (!clip.chunk) {
            error = std::string("cannot load sound ") + name + ": " + Mix_GetError();
            return false;
        }
        by_name.emplace(name, clips.size());
        clips.push_back(std::move(clip));  // moving the vector keeps its buffer where the chunk points
        return true;
    }

    int channel_of(engine::SoundHandle h) const {
        if (h < 0) return -1;
        const int ch = h & ((1 << channel_bits) - 1);
        if (ch >= channel_count || generation[ch] != (h >> channel_bits)) return -1;
        return ch;
    }
};

SdlAudio::SdlAudio(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlAudio::~SdlAudio() = default;

std::unique_ptr<SdlAudio> SdlAudio::open(std::string& error) {
    auto impl = std::make_unique<Impl>();
    quiet_sound_library();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no sound: ") + SDL_GetError();
        return nullptr;
    }
    impl->audio_started = true;
    if (Mix_OpenAudio(art::Sound::sample_rate, AUDIO_S16SYS, 2, 1024) != 0) {
        error = std::string("no sound device: ") + Mix_GetError();
        return nullptr;
    }
    impl->mixer_open = true;
    Mix_AllocateChannels(channel_count);
    for (const std::string& name : art::sound_names()) {
        const int track = music_index(name);
        if (!impl->add(name, track >= 0 ? art::music_track(track) : art::synth_sound(name), error)) return nullptr;
    }
    for (int n = 0; n < art::music_track_count; ++n)
        if (!impl->add("musica" + std::to_string(n + 1), art::music_track(n), error)) return nullptr;
    return std::unique_ptr<SdlAudio>(new SdlAudio(std::move(impl)));
}

engine::SoundHandle SdlAudio::play(std::string_view name, bool loop) {
    const auto it = impl_->by_name.find(std::string(name));
    if (it == impl_->by_name.end()) return -1;
    const int ch = Mix_PlayChannel(-1, impl_->clips[it->second].chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= channel_count) return -1;  // every channel busy
    // A new generation, so handles of what this channel played before no longer reach it.
    int& gen = impl_->generation[ch];
    gen = (gen + 1) & 0xffffff;
    impl_->clip_of[ch] = static_cast<int>(it->second);
    return (gen << channel_bits) | ch;
}

void SdlAudio::stop(engine::SoundHandle h) {
    const int ch = impl_->channel_of(h);
    if (ch >= 0) Mix_HaltChannel(ch);
}

void SdlAudio::stop_sound(std::string_view name) {
    const auto it = impl_->by_name.find(std::string(name));
    if (it == impl_->by_name.end()) return;
    for (int ch = 0; ch < channel_count; ++ch)
        if (impl_->clip_of[ch] == static_cast<int>(it->second) && Mix_Playing(ch)) Mix_HaltChannel(ch);
}

void SdlAudio::stop_all() { Mix_HaltChannel(-1); }

bool SdlAudio::playing(engine::SoundHandle h) const {
    const int ch = impl_->channel_of(h);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

void SdlAudio::set_muted(bool muted) {
    impl_->muted = muted;
    Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
}

bool SdlAudio::muted() const { return impl_->muted; }

}  // namespace sdl
