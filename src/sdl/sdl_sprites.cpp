// Sprite frames from the art module turned into renderer textures.
#include <SDL.h>

#include <algorithm>

#include "art/art.h"
#include "sdl/sdl_canvas_impl.h"

namespace sdl {

namespace {

// Linear filtering mixes a transparent neighbour's colour into the edge; give every transparent
// pixel next to a visible one that neighbour's colour so edges don't get a dark fringe.
void bleed_edges(art::Image& img) {
    const std::vector<uint32_t> src = img.rgba;
    const int w = img.w, h = img.h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t& p = img.rgba[static_cast<size_t>(y) * w + x];
            if (p >> 24) continue;
            const int nx[4] = {x - 1, x + 1, x, x};
            const int ny[4] = {y, y, y - 1, y + 1};
            for (int k = 0; k < 4; ++k) {
                if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
                const uint32_t q = src[static_cast<size_t>(ny[k]) * w + nx[k]];
                if (q >> 24) {
                    p = q & 0x00ffffffu;
                    break;
                }
            }
        }
    }
}

SDL_Texture* make_texture(SDL_Renderer* r, art::Image img) {
    if (img.w <= 0 || img.h <= 0 || img.rgba.size() < static_cast<size_t>(img.w) * img.h) return nullptr;
    bleed_edges(img);
    // 0xAARRGGBB words are exactly SDL's ARGB8888 packed format.
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, img.w, img.h);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, img.rgba.data(), img.w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

}  // namespace

SpriteTextures::SpriteTextures(SDL_Renderer* r) : renderer_(r), sprites_(art::sprites().size()) {}

SpriteTextures::~SpriteTextures() {
    for (Entry& e : sprites_)
        for (SDL_Texture* t : e.frames)
            if (t) SDL_DestroyTexture(t);
}

SDL_Texture*& SpriteTextures::slot(size_t sprite, size_t frame) {
    Entry& e = sprites_[sprite];
    if (e.frames.empty()) {
        const size_t n = static_cast<size_t>(std::max(1, art::sprites()[sprite].frames));
        e.frames.assign(n, nullptr);
        e.made.assign(n, false);
    }
    if (!e.made[frame]) {
        e.made[frame] = true;
        ++made_;
        e.frames[frame] = make_texture(renderer_, art::draw_sprite_frame(static_cast<int>(sprite), static_cast<int>(frame)));
    }
    return e.frames[frame];
}

bool SpriteTextures::warm_up(double budget_ms) {
    const Uint64 start = SDL_GetPerformanceCounter();
    const double ticks_per_ms = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0;
    while (warm_sprite_ < sprites_.size()) {
        if (static_cast<double>(SDL_GetPerformanceCounter() - start) >= budget_ms * ticks_per_ms) return true;
        const int n = std::max(1, art::sprites()[warm_sprite_].frames);
        slot(warm_sprite_, warm_frame_);
        if (++warm_frame_ >= static_cast<size_t>(n)) {
            warm_frame_ = 0;
            ++warm_sprite_;
        }
    }
    return false;
}

SDL_Texture* SpriteTextures::frame(int sprite, int frame) {
    if (sprite < 0 || static_cast<size_t>(sprite) >= sprites_.size()) return nullptr;
    const int n = std::max(1, art::sprites()[static_cast<size_t>(sprite)].frames);
    const int f = ((frame % n) + n) % n;
    return slot(static_cast<size_t>(sprite), static_cast<size_t>(f));
}

}  // namespace sdl
