// The canvas' private state, shared by the files that draw sprites, shapes and text.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/canvas.h"
#include "sdl/sdl_backends.h"

namespace sdl {

constexpr int screen_w = 1280;
constexpr int screen_h = 720;

/// One texture per sprite frame, rasterised the first time it is drawn or while warming up.
class SpriteTextures {
public:
    explicit SpriteTextures(SDL_Renderer* r);
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    /// Rasterises frames not drawn yet, in order, until `budget_ms` has passed. False once all are made.
    bool warm_up(double budget_ms);
    /// The texture of a frame (taken modulo the frame count), or null for an unknown sprite.
    SDL_Texture* frame(int sprite, int frame);
    /// How many frames have been rasterised so far.
    int made() const { return made_; }

private:
    SDL_Texture*& slot(size_t sprite, size_t frame);
    SDL_Renderer* renderer_;
    struct Entry {
        std::vector<SDL_Texture*> frames;  // sized when the sprite is first touched
        std::vector<bool> made;
    };
    std::vector<Entry> sprites_;
    size_t warm_sprite_ = 0, warm_frame_ = 0;  // where warming up goes on
    int made_ = 0;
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

struct SdlCanvas::Impl {
    Impl(SDL_Window* w, SDL_Surface* s, SDL_Renderer* r);
    ~Impl();

    SDL_Window* window = nullptr;    ///< null offscreen
    SDL_Surface* surface = nullptr;  ///< the offscreen frame, null on a window
    SDL_Renderer* renderer = nullptr;
    SpriteTextures sprites;
    bool warming = true;  ///< a window still rasterises sprites between frames
    TextCache text;
    double view_x = 0, view_y = 0, zoom = 1;  ///< screen = (room - view) * zoom
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;  ///< of sprites and shapes; text always blends normally

    double sx(double x) const { return (x - view_x) * zoom; }
    double sy(double y) const { return (y - view_y) * zoom; }
    void set_color(engine::Color c, double alpha);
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
