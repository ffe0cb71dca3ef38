// The canvas' private state, shared by the files that draw sprites, shapes and text.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "art/art.h"
#include "engine/canvas.h"
#include "sdl/sdl_backends.h"

namespace sdl {

constexpr int screen_w = 1280;
constexpr int screen_h = 720;

/// One texture per sprite frame. A frame is rasterised the first time it is drawn; on a window a
/// thread also rasterises every other frame, in order, into pixel buffers that `warm_up` turns into
/// textures between frames (a 1280x720 background takes 30-60 ms to rasterise, far more than a
/// frame can spare, while its upload takes one or two).
class SpriteTextures {
public:
    explicit SpriteTextures(SDL_Renderer* r);
    ~SpriteTextures();  ///< stops the thread
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    /// Starts the rasterising thread (a window does, once). Without it `warm_up` rasterises itself.
    void start_thread();
    /// Turns frames the thread has made into textures until `budget_ms` has passed (without the
    /// thread: rasterises frames not drawn yet). False once every frame has its texture.
    bool warm_up(double budget_ms);
    /// The texture of a frame (taken modulo the frame count), or null for an unknown sprite.
    SDL_Texture* frame(int sprite, int frame);
    /// The frame number taken modulo the sprite's frame count; -1 for an unknown sprite.
    int wrap(int sprite, int frame) const;
    /// How many frames have their texture so far, and how many there are.
    int made() const { return made_; }
    int total() const { return total_; }

private:
    // Where a frame is: nobody has started it, the thread is rasterising it, its pixels wait in the
    // queue, or the main thread owns it (rasterising it now, or its texture exists).
    enum State : uint8_t { free_frame, rasterising, queued, owned };
    struct Ready {
        size_t index;
        art::Image image;
    };
    SDL_Texture* upload(size_t index, art::Image image);
    void run_thread();

    SDL_Renderer* renderer_;
    std::vector<size_t> first_;  // per sprite: its frame 0's index in the flat lists below
    std::vector<int> sprite_of_, frame_of_;
    std::vector<SDL_Texture*> textures_;
    std::vector<bool> made_flag_;
    std::unique_ptr<std::atomic<uint8_t>[]> state_;
    int total_ = 0, made_ = 0;
    size_t next_warm_ = 0;  // without the thread: where rasterising goes on

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable ready_cv_, room_cv_;
    std::deque<Ready> queue_;  // guarded by mutex_
    size_t queued_bytes_ = 0;  // guarded by mutex_
    bool stop_ = false;        // guarded by mutex_
};

/// White renderings of texts per font role, one texture per line, least recently used dropped first.
class TextCache {
public:
    explicit TextCache(SDL_Renderer* r);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Line {
        SDL_Texture* tex = nullptr;  ///< null for an empty line
        int w = 0, h = 0;
    };
    struct Block {
        std::vector<Line> lines;
        int line_skip = 0;  ///< distance between line tops
        int width = 0;      ///< the widest line
        int height = 0;     ///< line_skip per line, the last one its font height
    };

    /// False when the font file could not be opened; text is then skipped.
    bool ok() const { return ok_; }
    /// The rendered block of a text; stays valid until the next call.
    const Block* get(engine::Font font, std::string_view utf8);
    size_t size() const { return entries_.size(); }
    static constexpr size_t capacity = 512;

private:
    Block render(engine::Font font, std::string_view utf8);
    static void free_block(Block& b);

    SDL_Renderer* renderer_;
    std::array<TTF_Font*, static_cast<size_t>(engine::Font::count)> fonts_{};
    bool ttf_started_ = false;
    bool ok_ = false;
    struct Entry {
        std::string key;
        Block block;
    };
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

/// Screen pixels a call may touch, rounded outwards: [l, r) x [t, b).
struct ScreenBox {
    int l = 0, t = 0, r = 0, b = 0;
};

/// Boxes of calls, filed by the screen cells they cover, to tell whether a box overlaps any.
class BoxIndex {
public:
    static constexpr int cell = 64;
    static constexpr int cols = (screen_w + cell - 1) / cell;
    static constexpr int rows = (screen_h + cell - 1) / cell;
    void clear();
    bool hit(const ScreenBox& b) const;
    void add(const ScreenBox& b);

private:
    std::vector<ScreenBox> boxes_;
    std::array<std::vector<uint32_t>, static_cast<size_t>(cols) * rows> cells_;
};

/// One drawing call as the game made it, kept until the frame is put together.
struct DrawCall {
    enum class Op : uint8_t { sprite, text, line, rectangle, disc };
    Op op = Op::sprite;
    uint8_t blend = 0;  ///< 0 drawn over the picture, 1 its light added to it
    uint8_t style = 0;  ///< text: halign * 3 + valign; rectangle: 1 for an outline
    int32_t id = 0;     ///< sprite id or font role
    int32_t frame = 0;  ///< sprite frame, already wrapped
    engine::Color color;
    double alpha = 1;
    /// Sprite and text: x, y, xscale, yscale, angle. Line: x1, y1, x2, y2, width. Rectangle: x1, y1, x2, y2.
    /// Disc: x, y, radius.
    std::array<double, 5> v{};
    double view_x = 0, view_y = 0, zoom = 1;  ///< the view it was drawn through
    uint32_t text_at = 0, text_len = 0;       ///< its text in the list's characters
    ScreenBox box;
    uint64_t hash = 0;  ///< of what it draws (everything above but the box)
};

/// Calls in drawing order, with the characters of their texts.
struct CallList {
    std::vector<DrawCall> calls;
    std::string chars;
    std::string_view text(const DrawCall& c) const { return std::string_view(chars).substr(c.text_at, c.text_len); }
    void clear() {
        calls.clear();
        chars.clear();
    }
};

struct SdlCanvas::Impl {
    Impl(SDL_Window* w, SDL_Surface* s, SDL_Renderer* r);
    ~Impl();

    SDL_Window* window = nullptr;    ///< null offscreen
    SDL_Surface* surface = nullptr;  ///< the offscreen frame, null on a window
    SDL_Renderer* renderer = nullptr;
    SpriteTextures sprites;
    bool warming = true;  ///< a window still makes sprite textures between frames
    TextCache text;
    double view_x = 0, view_y = 0, zoom = 1;  ///< screen = (room - view) * zoom
    uint8_t blend = 0;  ///< of the calls recorded from now on: 0 over the picture, 1 added to it (text: always over)

    // --- the frame being drawn (sdl_layer.cpp) ---
    CallList pending;       ///< calls not on the screen yet
    bool composed = false;  ///< this frame's beginning is on the screen already (read back before its end)

    /// Records a call with the current view; drops calls that cannot touch the screen.
    void record(DrawCall c, std::string_view text = {});
    /// Puts what is pending on the screen: the first time in a frame over the still layer (or a
    /// clear), later straight on top.
    void flush();

    // --- the still layer (sdl_layer.cpp) ---
    /// What the layer texture holds, drawn over black; it stands in for the clear and for these calls
    /// in every frame that makes them all again in the same order.
    CallList layer_calls;
    bool layer_on = true;
    SDL_Texture* layer = nullptr;
    bool layer_valid = false;
    float layer_scale_x = 1, layer_scale_y = 1;  ///< output pixels per screen pixel it was made at
    /// The hash of each call of the last frame and for how many frames running it had come out the
    /// same with nothing new drawn under it (1: new); sorted.
    struct Steady {
        uint64_t hash;
        uint32_t age;
        bool operator<(const Steady& o) const { return hash < o.hash; }
    };
    std::vector<Steady> steady_before, steady_now;
    BoxIndex drawn_after;  ///< calls drawn after the layer (or: the layer's calls still to come)
    BoxIndex new_calls;    ///< calls new this frame, so far
    /// Pixels added around every box: 1 when a window scales the screen by a fraction, so pieces that
    /// touch may share an output pixel.
    int edge_pad = 0;
    /// Per pending call: drawn by the layer as it is, or by a new one.
    std::vector<uint8_t> from_layer, steady_take;
    SdlCanvas::LayerStats layer_stats;

    void compose();
    void clear_black();
    bool layer_matches(std::vector<uint8_t>& take, double& weight);
    double pick_steady(std::vector<uint8_t>& take);
    bool rebuild_layer(const std::vector<uint8_t>& take);
    /// Screen areas drawn again over the layer this frame, apart from one another.
    std::vector<ScreenBox> patches;
    bool software = false;  ///< the renderer is SDL's software one, which clips scaled pictures inexactly
    double plan_patches(const std::vector<uint8_t>& take);
    void add_patch(ScreenBox b);
    bool clips_exactly(const DrawCall& c) const;

    // --- small pictures turned, made once per picture, frame and step of 6 degrees (software renderer) ---
    /// SDL's software renderer makes a fresh turned copy of a picture for every turned draw, which
    /// for the many small tumbling pieces of a death burst costs more than the rest of the frame.
    struct Turned {
        SDL_Texture* tex = nullptr;
        int size = 0;  ///< square, the picture's origin at its centre
    };
    std::unordered_map<uint64_t, Turned> turned;
    static constexpr size_t turned_capacity = 4096;  ///< all are dropped when it is full
    static constexpr long turn_step = 6;             ///< degrees between the copies of a picture
    /// The turned copy for a call, or null when the call is not one for it.
    const Turned* turned_for(SDL_Texture* tex, const DrawCall& c);

    // --- drawing one call now ---
    void run(const DrawCall& c, const CallList& list);
    void run_sprite(const DrawCall& c);
    void run_text(const DrawCall& c, std::string_view utf8);
    void run_line(const DrawCall& c);
    void run_rectangle(const DrawCall& c);
    void run_disc(const DrawCall& c);

    double sx(double x) const { return (x - view_x) * zoom; }
    double sy(double y) const { return (y - view_y) * zoom; }
    /// The colour, opacity and blending of the fills and lines that follow.
    void set_color(engine::Color c, double alpha, uint8_t blend);
    /// Draws a texture whose top-left corner sits at (lx, ly) from the anchor (ax, ay) in screen
    /// pixels, w x h before scaling, scaled (negative mirrors) and turned counter-clockwise about the anchor.
    void draw_quad(SDL_Texture* tex, double ax, double ay, double lx, double ly, double w, double h, double xscale,
                   double yscale, double angle);
};

/// 0..1 opacity as an 8-bit alpha.
inline Uint8 alpha8(double a) {
    if (!(a > 0)) return 0;
    if (a >= 1) return 255;
    return static_cast<Uint8>(a * 255 + 0.5);
}

}  // namespace sdl
