// A level's picture for the web page: the arena as the game shows it when the bout starts, drawn by
// the game itself on the software canvas, made smaller and written as PNG.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace level_server {

/// The two sizes the page shows: a thumbnail in the list, a larger picture on the level's own page.
enum class PictureSize { small, large };

/// Pixel size of each; both keep the screen's 16:9.
int picture_width(PictureSize size);
int picture_height(PictureSize size);

/// Draws level pictures. Each painter holds a canvas of its own (with the sprite frames it has made
/// so far), so one painter is used by one thread at a time; several painters may draw at once.
class LevelPainter {
public:
    LevelPainter();
    ~LevelPainter();
    LevelPainter(const LevelPainter&) = delete;
    LevelPainter& operator=(const LevelPainter&) = delete;

    /// The PNG of `level_text` on `background` (1..5) at `size`, the bout set up with `seed`; nothing
    /// when the text is not a level the game plays or the canvas cannot be made (`error` says why).
    std::optional<std::string> draw(const std::string& level_text, int background, std::uint64_t seed,
                                    PictureSize size, std::string& error);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// Box-filters a 0xAARRGGBB picture of w x h down by whole `factor`, and writes it as an RGB PNG.
std::string png_of(const std::uint32_t* argb, int w, int h, int factor);

}  // namespace level_server
