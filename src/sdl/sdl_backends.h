// The SDL backends of the game's services: window and offscreen canvases, the mixer, window events.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/canvas.h"
#include "engine/input.h"
#include "engine/platform.h"

struct SDL_Window;
struct SDL_Renderer;

namespace sdl {

/// SDL and its subsystems, started once per process; canvases and the mixer go before it.
/// `start_video` fails without a display.
class SdlRuntime {
public:
    SdlRuntime();
    ~SdlRuntime();
    /// False with a reason when there is no display (no DISPLAY or WAYLAND_DISPLAY, or SDL refuses).
    bool start_video(std::string& error);
    /// False when there is no sound device; the game then plays silently.
    bool start_audio(std::string& error);
};

/// Draws with an SDL renderer: on a resizable letterboxed 1280x720 window, or on an offscreen
/// 1280x720 surface for screenshots. Sprite frames are rasterised once into textures, when first
/// drawn; a window rasterises the rest on a thread of its own and makes their textures a few
/// milliseconds after each frame it shows. Text with SDL_ttf (DejaVu Sans Bold) is cached per
/// string and font role.
///
/// Calls are kept until the frame is shown (or read back), then drawn over the still layer: a
/// texture holding the background and whatever else has come out exactly the same for several
/// frames. No kind has to say what is still: a call is still when its sprite, frame, place, scale,
/// angle, tint, opacity and view repeat (the arena pieces once they show their background variant),
/// so a piece that moves, turns, changes frame or goes away, a view that scrolls or zooms, or a
/// background switched off, simply leaves the layer, which is made again when that pays. Where
/// something not in the layer passes under a piece that is (a fighter behind a block), that part of
/// the screen is drawn again call by call. The pixels are those of drawing every call in order.
class SdlCanvas final : public engine::Canvas {
public:
    /// A canvas on a new window titled "Korbo". Null with `error` set when it cannot be made.
    static std::unique_ptr<SdlCanvas> open_window(std::string& error);
    /// A canvas on an offscreen surface; needs no display.
    static std::unique_ptr<SdlCanvas> open_offscreen(std::string& error);
    ~SdlCanvas() override;

    bool draws() const override { return true; }
    void begin_frame() override;
    void end_frame() override;  ///< presents the window; the offscreen surface keeps the frame
    void set_view(double x, double y, double w, double h) override;
    void sprite(int sprite, int frame, double x, double y, double xscale, double yscale, double angle,
                engine::Color tint, double alpha) override;
    void text(engine::Font font, engine::HAlign h, engine::VAlign v, std::string_view utf8, double x, double y,
              double xscale, double yscale, double angle, engine::Color c, double alpha) override;
    void line(double x1, double y1, double x2, double y2, double width, engine::Color c, double alpha) override;
    engine::Vec2 text_size(engine::Font font, std::string_view utf8) override;
    void rectangle(double x1, double y1, double x2, double y2, engine::Color c, double alpha, bool outline) override;
    void disc(double x, double y, double r, engine::Color c, double alpha) override;
    void set_blend(engine::Blend b) override;

    /// Writes the last finished frame as a PNG. False with `error` set on failure. A window keeps
    /// no copy of its frames: there it reads back what the renderer holds, so call it before end_frame.
    bool save_png(const std::string& path, std::string& error);
    /// Window only: toggles desktop fullscreen (F11).
    void toggle_fullscreen();
    /// Window only: turns window pixel coordinates into 1280x720 screen coordinates (letterbox aware).
    void window_to_screen(double wx, double wy, double& sx, double& sy) const;
    /// Turns a finger position as SDL reports it into screen coordinates. (SDL already gives it as
    /// 0..1 across the letterboxed picture, and mouse events in screen pixels, once the window's
    /// renderer has its logical size.)
    void touch_to_screen(double nx, double ny, double& sx, double& sy) const;
    /// Offscreen only: the colour of screen pixel (x, y) as drawn so far. False outside or on a window.
    bool read_pixel(int x, int y, engine::Color& out);
    /// Offscreen only: the whole frame as drawn so far, row by row, as 0xAARRGGBB words.
    bool read_frame(std::vector<uint32_t>& out);
    /// Whether frames are drawn over the still layer (on by default); off, every call is drawn in turn.
    void use_still_layer(bool on);
    /// The window, or null offscreen.
    SDL_Window* window() const;
    /// How many sprite frames have their texture so far, and how many there are in all.
    int sprite_frames_made() const;
    int sprite_frames_total() const;

    /// What the still layer did so far.
    struct LayerStats {
        long frames = 0;    ///< frames put together
        long reused = 0;    ///< frames drawn over the layer as it was
        long rebuilds = 0;  ///< frames that made the layer again (and were drawn over it)
        long patches = 0;   ///< areas drawn again over the layer, where something lay under it
        int calls = 0;      ///< calls the layer holds now
    };
    LayerStats layer_stats() const;

    struct Impl;

private:
    explicit SdlCanvas(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

/// Plays the synthesised sounds and music through SDL_mixer. Sound names are those of
/// art::sound_names(); "musica1" .. "musica3" are the three music tracks. Starts SDL's audio itself,
/// with the sound library's own console messages silenced (a machine without a sound card would
/// print a screenful), so a failure is the one line its caller prints.
class SdlAudio final : public engine::Audio {
public:
    /// Synthesises every sound (once) and opens the mixer. Null with `error` when there is no device.
    static std::unique_ptr<SdlAudio> open(std::string& error);
    ~SdlAudio() override;
    engine::SoundHandle play(std::string_view name, bool loop) override;
    void stop(engine::SoundHandle h) override;
    void stop_sound(std::string_view name) override;
    void stop_all() override;
    bool playing(engine::SoundHandle h) const override;
    /// The mixer's master volume: nothing is heard while muted, sounds go on playing unheard.
    void set_muted(bool muted) override;
    bool muted() const override;

    struct Impl;

private:
    explicit SdlAudio(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

/// Window events as the game's input: fingers are touches 0..4, the mouse is touch 0,
/// keys arrive under the game's key codes (letters as capital ASCII, Backspace and Escape as 8,
/// arrows 37..40, Space 32, F11 122). F11 toggles fullscreen itself; closing the window quits.
/// Gamepads (SDL game controllers, plugged in before or during play): the left stick, past a dead
/// zone, and the d-pad are the input state's stick; the south, east, west, Start and Back buttons
/// are the gamepad keys.
class SdlInput final : public engine::Input {
public:
    explicit SdlInput(SdlCanvas& canvas);
    ~SdlInput() override;
    void poll(long frame, engine::InputState& state) override;
    /// How many gamepads are open now.
    int gamepads() const;

    /// The left stick steers only past this fraction of its full travel.
    static constexpr double dead_zone = 0.25;

    struct Gamepads;

private:
    SdlCanvas& canvas_;
    long long finger_ids_[engine::touch_count] = {-1, -1, -1, -1, -1};
    bool mouse_down_ = false;
    std::unique_ptr<Gamepads> pads_;
};

/// The desktop: a web address opens in the default browser (and is recorded, as headless).
class SdlPlatform final : public engine::Platform {
public:
    using engine::Platform::Platform;
    void open_url(const std::string& url) override;
};

}  // namespace sdl
