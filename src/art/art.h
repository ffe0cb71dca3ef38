// The game's pictures and sounds, made by code: sprite metadata, rasterised frames, synthesised sounds and music.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace art {

/// A picture in straight (not premultiplied) RGBA, 8 bits a channel, row-major, top row first.
/// Pixel (x, y) is rgba[y * w + x], packed as 0xAARRGGBB.
struct Image {
    int w = 0;
    int h = 0;
    std::vector<uint32_t> rgba;
};

/// What the game needs to know about a sprite without drawing it.
struct SpriteInfo {
    std::string name;   ///< the game's own sprite name, e.g. "pers_corriendo"
    int frames = 1;     ///< number of animation frames (sub-images)
    int width = 0;      ///< frame size in pixels
    int height = 0;
    int origin_x = 0;   ///< the point of the frame drawn at the instance position
    int origin_y = 0;
    /// Collision box in frame pixels (left, top, right, bottom), right and bottom exclusive.
    int box_left = 0, box_top = 0, box_right = 0, box_bottom = 0;
};

/// Every sprite of the game, in a fixed order; a sprite's id is its index here.
const std::vector<SpriteInfo>& sprites();

/// Id of the sprite with this name, or -1 when there is none.
int sprite_id(std::string_view name);

/// Draws one frame of a sprite (frame taken modulo the frame count). Slow: called once per
/// frame at start-up by the window backend, which caches the result in a texture.
Image draw_sprite_frame(int sprite, int frame);

/// A mono sound at `sample_rate` samples per second, 16-bit signed.
struct Sound {
    static constexpr int sample_rate = 44100;
    std::vector<int16_t> samples;
};

/// Every sound name the game plays, in a fixed order.
const std::vector<std::string>& sound_names();

/// Synthesises the sound with this name; an unknown name gives an empty sound.
Sound synth_sound(std::string_view name);

/// Number of music tracks.
constexpr int music_track_count = 3;

/// Synthesises music track n (0 .. music_track_count - 1), a loop that starts and ends cleanly.
Sound music_track(int n);

}  // namespace art
