// Text on the SDL canvas: DejaVu Sans Bold per font role, cached white renderings, alignment and transforms.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "sdl/sdl_backends.h"
#include "sdl/sdl_canvas_impl.h"

namespace sdl {

namespace {

// If this file can't be opened, ok_ turns false, get() returns null and run_text() draws nothing.
constexpr const char* font_path = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Point sizes for a 1280x720 landscape screen held at arm's length.
constexpr int point_size(engine::Font f) {
    switch (f) {
        case engine::Font::large: return 64;
        case engine::Font::normal: return 36;
        case engine::Font::small: return 26;
        case engine::Font::extra_small: return 18;
        case engine::Font::label: return 30;
        case engine::Font::count: break;
    }
    return 36;
}

// Lines split on "\n", a "\r" before it dropped.
std::vector<std::string> split_lines(std::string_view s) {
    // There is at least one line, even for empty text, and blank lines are kept: "a\r\n\nb" gives
    // "a", "", "b", and a final "\n" adds an empty line.
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t nl = s.find('\n', start);
        std::string_view line = s.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

// The text without the invisible format characters (zero width spaces and joiners, the word joiner,
// the zero width no-break space U+FEFF), which the font would otherwise show as a missing-glyph box.
std::string without_invisibles(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        // the three-byte UTF-8 forms of U+200B..U+200D, U+2060 and U+FEFF
        if (i + 2 < s.size()) {
            const auto b0 = static_cast<unsigned char>(s[i]), b1 = static_cast<unsigned char>(s[i + 1]),
                       b2 = static_cast<unsigned char>(s[i + 2]);
            const bool zw = b0 == 0xE2 && b1 == 0x80 && b2 >= 0x8B && b2 <= 0x8D;
            const bool wj = b0 == 0xE2 && b1 == 0x81 && b2 == 0xA0;
            const bool bom = b0 == 0xEF && b1 == 0xBB && b2 == 0xBF;
            if (zw || wj || bom) {
                // Skipping by bytes can't damage other characters: 0xE2 and 0xEF occur in UTF-8
                // only as first bytes, so a match starts on a character boundary.
                i += 3;
                continue;
            }
        }
        out.push_back(s[i++]);
    }
    return out;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* r) : renderer_(r) {
    // TTF_Init counts its callers, so every canvas can hold its own.
    ttf_started_ = TTF_Init() == 0;
    if (!ttf_started_) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "text is off: %s", TTF_GetError());
        return;
    }
    ok_ = true;
    // Slots follow the values of engine::Font, which get() and render() use as indexes. One font
    // that fails to open turns all text off, so render() needs no null check.
    for (size_t i = 0; i < fonts_.size(); ++i) {
        fonts_[i] = TTF_OpenFont(font_path, point_size(static_cast<engine::Font>(i)));
        if (!fonts_[i]) ok_ = false;
    }
    if (!ok_) SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "text is off: %s", TTF_GetError());
}

// Fonts must be closed while SDL_ttf is still running, so TTF_Quit comes last, and only if this
// object's own TTF_Init succeeded, to keep the count balanced.
TextCache::~TextCache() {
    for (Entry& e : entries_) free_block(e.block);
    for (TTF_Font* f : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttf_started_) TTF_Quit();
}

void TextCache::free_block(Block& b) {
    for (Line& l : b.lines)
        if (l.tex) SDL_DestroyTexture(l.tex);
    b.lines.clear();
}

// Rendered in white so that run_text() can tint the same texture to any colour; that is why the
// cache key holds font and text but no colour.
TextCache::Block TextCache::render(engine::Font font, std::string_view utf8) {
    TTF_Font* f = fonts_[static_cast<size_t>(font)];
    Block b;
    b.line_skip = TTF_FontLineSkip(f);
    const int font_h = TTF_FontHeight(f);
    for (const std::string& text : split_lines(without_invisibles(utf8))) {
        Line line;
        line.h = font_h;
        // An empty line gets no texture but stays in the block, so the lines below it keep their
        // place.
        if (!text.empty()) {
            SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
            if (s) {
                line.tex = SDL_CreateTextureFromSurface(renderer_, s);
                line.w = s->w;
                line.h = s->h;
                SDL_FreeSurface(s);
                if (line.tex) {
                    SDL_SetTextureBlendMode(line.tex, SDL_BLENDMODE_BLEND);
                    SDL_SetTextureScaleMode(line.tex, SDL_ScaleModeLinear);
                }
            }
        }
        b.width = std::max(b.width, line.w);
        b.lines.push_back(line);
    }
    // The last line adds the font's height instead of a full skip: three lines with skip 40 and
    // height 38 give 2 * 40 + 38 = 118.
    b.height = b.line_skip * static_cast<int>(b.lines.size() - 1) + font_h;
    return b;
}

// Keeps the most recently used blocks, newest at the front. The pointer is good until its entry is
// evicted, which a later call may do, so use it at once and don't store it.
const TextCache::Block* TextCache::get(engine::Font font, std::string_view utf8) {
    if (!ok_ || font < engine::Font::large || font >= engine::Font::count) return nullptr;
    std::string key(1, static_cast<char>(font));
    key.append(utf8);
    if (auto it = index_.find(key); it != index_.end()) {
        // splice relinks the node without invalidating iterators, so the one held in index_ stays
        // valid.
        entries_.splice(entries_.begin(), entries_, it->second);
        return &it->second->block;
    }
    // The order matters: textures are released first, then the index entry is erased by the key
    // stored in the list entry, and the entry itself goes last.
    if (entries_.size() >= capacity) {
        free_block(entries_.back().block);
        index_.erase(entries_.back().key);
        entries_.pop_back();
    }
    entries_.push_front(Entry{key, render(font, utf8)});
    index_.emplace(std::move(key), entries_.begin());
    return &entries_.front().block;
}

engine::Vec2 SdlCanvas::text_size(engine::Font font, std::string_view utf8) {
    // The rendered block is what drawing the text uses too, so measuring first costs nothing more.
    const TextCache::Block* b = utf8.empty() ? nullptr : impl_->text.get(font, utf8);
    // Texts keep their screen size at any zoom, so in room pixels they are that much smaller.
    const double z = impl_->zoom > 0 ? impl_->zoom : 1.0;
    return b ? engine::Vec2{b->width / z, b->height / z} : engine::Vec2{0, 0};
}

void SdlCanvas::text(engine::Font font, engine::HAlign h, engine::VAlign v, std::string_view utf8, double x, double y,
                     double xscale, double yscale, double angle, engine::Color c, double alpha) {
    // Written as !(alpha > 0) so that NaN is rejected too.
    if (utf8.empty() || !(alpha > 0) || font < engine::Font::large || font >= engine::Font::count) return;
    DrawCall d;
    d.op = DrawCall::Op::text;
    d.id = static_cast<int32_t>(font);
    // Both alignments share one byte, which run_text() splits with / 3 and % 3: h = 2 and v = 1
    // give 7, then 2 and 1 again. This needs v to stay within 0..2.
    d.style = static_cast<uint8_t>(static_cast<int>(h) * 3 + static_cast<int>(v));
    d.color = c;
    d.alpha = alpha;
    d.v = {x, y, xscale, yscale, angle};
    impl_->record(d, utf8);
}

void SdlCanvas::Impl::run_text(const DrawCall& c, std::string_view utf8) {
    const TextCache::Block* b = text.get(static_cast<engine::Font>(c.id), utf8);
    if (!b) return;
    const auto h = static_cast<engine::HAlign>(c.style / 3);
    const auto v = static_cast<engine::VAlign>(c.style % 3);
    // The block's top relative to (x, y), before scaling.
    double top = 0;
    // A height of 37 gives -18, not -18.5.
    if (v == engine::VAlign::middle) top = -std::floor(b->height / 2.0);  // whole pixels keep unscaled text sharp
    if (v == engine::VAlign::bottom) top = -b->height;
    const double ax = sx(c.v[0]), ay = sy(c.v[1]);
    for (size_t i = 0; i < b->lines.size(); ++i) {
        const TextCache::Line& line = b->lines[i];
        if (!line.tex) continue;
        double left = 0;
        // Lines are centred by their own width, not the block's.
        if (h == engine::HAlign::center) left = -std::floor(line.w / 2.0);
        if (h == engine::HAlign::right) left = -line.w;
        // The cached texture is shared by all draws of this text and keeps its last tint, so
        // colour and alpha are set before each quad.
        SDL_SetTextureColorMod(line.tex, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(line.tex, alpha8(c.alpha));
        // The offset uses i, which also counts the skipped empty lines.
        draw_quad(line.tex, ax, ay, left, top + b->line_skip * static_cast<double>(i), line.w, line.h, c.v[2], c.v[3],
                  c.v[4]);
    }
}

}  // namespace sdl
