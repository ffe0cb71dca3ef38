// The frame's calls kept until it is shown, and the still layer they are drawn over.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "sdl/sdl_canvas_impl.h"

namespace sdl {

namespace {

// Turned pictures and lines: the rounding of their edges may reach a pixel or two further.
constexpr int turned_margin = 2;
constexpr int line_margin = 1;
// What drawing a call costs, in pixels: its area, plus this much for the call itself.
constexpr double call_cost = 2000;
// Making the layer again costs about one frame; it is worth it once it spares this much drawing
// every frame after (a sixth of the screen: the background alone is far more).
constexpr double rebuild_gain = screen_w * screen_h / 6.0;
// A call joins a new layer once it has come out the same this many frames running: a fighter
// standing still changes its frame every few frames, and each change would make the layer again.
constexpr uint32_t steady_frames = 8;

uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v * 0x9e3779b97f4a7c15ull;
    h = (h << 29) | (h >> 35);
    return h * 0xbf58476d1ce4e5b9ull;
}

uint64_t bits(double d) {
    d += 0.0;  // -0 and +0 draw alike
    uint64_t u = 0;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

uint64_t hash_of(const DrawCall& c, std::string_view text) {
    uint64_t h = mix(0x2545f4914f6cdd1dull, static_cast<uint64_t>(c.op) | (uint64_t{c.style} << 8) |
                                                (static_cast<uint64_t>(static_cast<uint32_t>(c.id)) << 16) |
                                                (uint64_t{c.blend} << 48));
    h = mix(h, static_cast<uint32_t>(c.frame) | (uint64_t{c.color.r} << 32) | (uint64_t{c.color.g} << 40) |
                   (uint64_t{c.color.b} << 48));
    h = mix(h, bits(c.alpha));
    for (double d : c.v) h = mix(h, bits(d));
    h = mix(h, bits(c.view_x));
    h = mix(h, bits(c.view_y));
    h = mix(h, bits(c.zoom));
    for (char ch : text) h = mix(h, static_cast<unsigned char>(ch));
    return h;
}

bool same(const DrawCall& a, const CallList& la, const DrawCall& b, const CallList& lb) {
    return a.hash == b.hash && a.op == b.op && a.style == b.style && a.blend == b.blend && a.id == b.id &&
           a.frame == b.frame &&
           a.color == b.color && a.alpha == b.alpha && a.v == b.v && a.view_x == b.view_x && a.view_y == b.view_y &&
           a.zoom == b.zoom && la.text(a) == lb.text(b);
}

// The pixels of [l, r) x [t, b): a renderer fills those whose centres (or truncated corners) lie
// inside, all within the rounded-out box; `pad` more on every side. Far-off or broken numbers must
// not overflow an int.
ScreenBox box(double l, double t, double r, double b, int pad) {
    if (!(std::isfinite(l) && std::isfinite(t) && std::isfinite(r) && std::isfinite(b)))
        return {0, 0, screen_w, screen_h};  // no telling where it lands: it covers everything
    auto px = [](double v) { return static_cast<int>(std::clamp(v, -1e6, 1e6)); };
    return {px(std::floor(l)) - pad, px(std::floor(t)) - pad, px(std::ceil(r)) + pad, px(std::ceil(b)) + pad};
}

// Everything within `radius` of a point (what a turned picture may cover).
ScreenBox around(double x, double y, double radius, int pad) {
    return box(x - radius, y - radius, x + radius, y + radius, pad);
}

ScreenBox on_screen(const ScreenBox& b) {
    return {std::max(b.l, 0), std::max(b.t, 0), std::min(b.r, screen_w), std::min(b.b, screen_h)};
}

bool overlaps(const ScreenBox& a, const ScreenBox& b) { return a.l < b.r && b.l < a.r && a.t < b.b && b.t < a.b; }

bool contains(const ScreenBox& outer, const ScreenBox& inner) {
    return outer.l <= inner.l && outer.t <= inner.t && inner.r <= outer.r && inner.b <= outer.b;
}

ScreenBox merged(const ScreenBox& a, const ScreenBox& b) {
    return {std::min(a.l, b.l), std::min(a.t, b.t), std::max(a.r, b.r), std::max(a.b, b.b)};
}

double weight(const ScreenBox& b) {
    const int w = std::min(b.r, screen_w) - std::max(b.l, 0), h = std::min(b.b, screen_h) - std::max(b.t, 0);
    return call_cost + static_cast<double>(std::max(w, 0)) * std::max(h, 0);
}

}  // namespace

void SdlCanvas::Impl::record(DrawCall c, std::string_view utf8) {
    c.view_x = view_x;
    c.view_y = view_y;
    c.zoom = zoom;
    if (c.op != DrawCall::Op::text) c.blend = blend;
    const double ax = sx(c.v[0]), ay = sy(c.v[1]);
    switch (c.op) {
        case DrawCall::Op::sprite: {
            const art::SpriteInfo& info = art::sprites()[static_cast<size_t>(c.id)];
            const double xs = c.v[2], ys = c.v[3];
            if (c.v[4] == 0) {
                // As draw_quad places it.
                const double left = xs >= 0 ? -info.origin_x * xs : (info.width - info.origin_x) * xs;
                const double top = ys >= 0 ? -info.origin_y * ys : (info.height - info.origin_y) * ys;
                const double l = ax + left * zoom, t = ay + top * zoom;
                c.box =
                    box(l, t, l + info.width * std::abs(xs) * zoom, t + info.height * std::abs(ys) * zoom, edge_pad);
            } else {
                const double fx = std::max(info.origin_x, info.width - info.origin_x) * std::abs(xs);
                const double fy = std::max(info.origin_y, info.height - info.origin_y) * std::abs(ys);
                c.box = around(ax, ay, std::hypot(fx, fy) * zoom, edge_pad + turned_margin);
            }
            break;
        }
        case DrawCall::Op::text: {
            const TextCache::Block* b = text.get(static_cast<engine::Font>(c.id), utf8);
            if (!b) return;
            int line_h = 0;
            for (const TextCache::Line& l : b->lines) line_h = std::max(line_h, l.h);
            // Whatever the alignment, the lines lie within width and height (plus a line) of the anchor.
            const double reach = (b->width + b->height + line_h) * std::max(std::abs(c.v[2]), std::abs(c.v[3]));
            c.box = around(ax, ay, reach * zoom, edge_pad + turned_margin);
            c.text_at = static_cast<uint32_t>(pending.chars.size());
            c.text_len = static_cast<uint32_t>(utf8.size());
            break;
        }
        case DrawCall::Op::line: {
            const double bx = sx(c.v[2]), by = sy(c.v[3]);
            const double half = std::max(c.v[4] * zoom, 1.0) / 2;
            c.box = box(std::min(ax, bx) - half, std::min(ay, by) - half, std::max(ax, bx) + half,
                        std::max(ay, by) + half, edge_pad + line_margin);
            break;
        }
        case DrawCall::Op::rectangle:
            c.box = box(std::min(ax, sx(c.v[2])), std::min(ay, sy(c.v[3])), std::max(ax, sx(c.v[2])),
                        std::max(ay, sy(c.v[3])), edge_pad);
            break;
        case DrawCall::Op::disc:
            c.box = around(ax, ay, std::max(c.v[2] * zoom, 0.5), edge_pad + line_margin);
            break;
    }
    if (c.box.r <= 0 || c.box.b <= 0 || c.box.l >= screen_w || c.box.t >= screen_h) return;  // off the screen
    c.hash = hash_of(c, utf8);
    pending.chars.append(utf8);
    pending.calls.push_back(c);
}

void SdlCanvas::Impl::run(const DrawCall& c, const CallList& list) {
    view_x = c.view_x;
    view_y = c.view_y;
    zoom = c.zoom;
    switch (c.op) {
        case DrawCall::Op::sprite: run_sprite(c); break;
        case DrawCall::Op::text: run_text(c, list.text(c)); break;
        case DrawCall::Op::line: run_line(c); break;
        case DrawCall::Op::rectangle: run_rectangle(c); break;
        case DrawCall::Op::disc: run_disc(c); break;
    }
}

void SdlCanvas::Impl::flush() {
    const double vx = view_x, vy = view_y,
                 vz = zoom;  // the game's view goes on after a read-back
    if (!composed) {
        compose();
        composed = true;
    } else {
        for (const DrawCall& c : pending.calls) run(c, pending);
    }
    pending.clear();
    view_x = vx;
    view_y = vy;
    zoom = vz;
}

void BoxIndex::clear() {
    boxes_.clear();
    for (std::vector<uint32_t>& c : cells_) c.clear();
}

bool BoxIndex::hit(const ScreenBox& b) const {
    const int x0 = std::max(b.l, 0) / cell, x1 = (std::min(b.r, screen_w) - 1) / cell;
    const int y0 = std::max(b.t, 0) / cell, y1 = (std::min(b.b, screen_h) - 1) / cell;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            for (uint32_t k : cells_[static_cast<size_t>(y) * cols + x]) {
                const ScreenBox& o = boxes_[k];
                if (o.l < b.r && b.l < o.r && o.t < b.b && b.t < o.b) return true;
            }
    return false;
}

void BoxIndex::add(const ScreenBox& b) {
    const auto k = static_cast<uint32_t>(boxes_.size());
    boxes_.push_back(b);
    const int x0 = std::max(b.l, 0) / cell, x1 = (std::min(b.r, screen_w) - 1) / cell;
    const int y0 = std::max(b.t, 0) / cell, y1 = (std::min(b.b, screen_h) - 1) / cell;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) cells_[static_cast<size_t>(y) * cols + x].push_back(k);
}

// The layer holds when this frame makes all of its calls again, in order (what else is drawn
// between them is the patches' business). Those calls are marked in `take`.
bool SdlCanvas::Impl::layer_matches(std::vector<uint8_t>& take, double& taken_weight) {
    const std::vector<DrawCall>& held = layer_calls.calls;
    size_t next = 0;
    for (size_t i = 0; i < pending.calls.size() && next < held.size(); ++i) {
        const DrawCall& c = pending.calls[i];
        if (same(c, pending, held[next], layer_calls)) {
            take[i] = 1;
            taken_weight += weight(c.box);
            ++next;
        }
    }
    return next == held.size();
}

// Where a call not in the layer lies under one that is, the layer has their pixels in the wrong
// order: that part of the screen is drawn again, call by call, over the layer. A call only partly
// inside such a patch would be drawn twice there (one not in the layer) or cut where clipping
// changes its pixels (a scaled or turned picture on the software renderer): the patch grows to hold
// it. Returns what drawing the patches costs.
double SdlCanvas::Impl::plan_patches(const std::vector<uint8_t>& take) {
    patches.clear();
    drawn_after.clear();  // here: the layer's calls later in the frame
    const size_t n = pending.calls.size();
    for (size_t i = n; i-- > 0;) {
        const DrawCall& c = pending.calls[i];
        if (take[i])
            drawn_after.add(c.box);
        else if (drawn_after.hit(c.box))
            add_patch(on_screen(c.box));
    }
    if (patches.empty()) return 0;
    for (bool grown = true; grown;) {
        grown = false;
        for (size_t i = 0; i < n; ++i) {
            const DrawCall& c = pending.calls[i];
            if (take[i] && clips_exactly(c)) continue;
            const ScreenBox b = on_screen(c.box);
            for (const ScreenBox& p : patches)
                if (overlaps(p, b) && !contains(p, b)) {
                    add_patch(b);
                    grown = true;
                    break;
                }
        }
    }
    double cost = 0;
    for (const ScreenBox& p : patches) cost += weight(p);
    for (const DrawCall& c : pending.calls)
        for (const ScreenBox& p : patches)
            if (overlaps(p, c.box)) cost += call_cost;
    return cost;
}

// Adds a patch, merged with every patch it meets, so patches stay apart.
void SdlCanvas::Impl::add_patch(ScreenBox b) {
    for (size_t k = 0; k < patches.size();) {
        if (overlaps(patches[k], b)) {
            b = merged(b, patches[k]);
            patches[k] = patches.back();
            patches.pop_back();
            k = 0;
        } else {
            ++k;
        }
    }
    patches.push_back(b);
}

// Whether a call draws the same pixels inside a clip rectangle as without it. Fills, lines and
// unscaled pictures do on every renderer; a hardware renderer clips any picture exactly.
bool SdlCanvas::Impl::clips_exactly(const DrawCall& c) const {
    if (c.op == DrawCall::Op::rectangle || c.op == DrawCall::Op::line || c.op == DrawCall::Op::disc) return true;
    if (!software) return true;
    return c.v[4] == 0 && std::abs(c.v[2]) * c.zoom == 1 && std::abs(c.v[3]) * c.zoom == 1;
}

// What a new layer would hold: the calls that came out the same for `steady_frames` frames with
// nothing new drawn under them, and that nothing outside the new layer is drawn under now. Returns
// what drawing them costs.
double SdlCanvas::Impl::pick_steady(std::vector<uint8_t>& take) {
    drawn_after.clear();
    new_calls.clear();
    steady_now.clear();
    double taken_weight = 0;
    for (size_t i = 0; i < pending.calls.size(); ++i) {
        const DrawCall& c = pending.calls[i];
        uint32_t age = 1;
        if (!new_calls.hit(c.box)) {
            auto it = std::lower_bound(steady_before.begin(), steady_before.end(), Steady{c.hash, 0});
            if (it != steady_before.end() && it->hash == c.hash) age = std::min(it->age + 1, steady_frames);
        }
        steady_now.push_back({c.hash, age});
        if (age == 1) new_calls.add(c.box);
        if (age >= steady_frames && !drawn_after.hit(c.box)) {
            take[i] = 1;
            taken_weight += weight(c.box);
        } else {
            drawn_after.add(c.box);
        }
    }
    std::sort(steady_now.begin(), steady_now.end());
    return taken_weight;
}

bool SdlCanvas::Impl::rebuild_layer(const std::vector<uint8_t>& take) {
    float scale_x = 1, scale_y = 1;
    if (window) SDL_RenderGetScale(renderer, &scale_x, &scale_y);
    // On a window the layer has the output's resolution, so it is as sharp as drawing straight.
    const int w = static_cast<int>(std::ceil(screen_w * scale_x)), h = static_cast<int>(std::ceil(screen_h * scale_y));
    int have_w = 0, have_h = 0;
    if (layer) SDL_QueryTexture(layer, nullptr, nullptr, &have_w, &have_h);
    if (layer && (have_w != w || have_h != h)) {
        SDL_DestroyTexture(layer);
        layer = nullptr;
    }
    if (!layer) {
        layer = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!layer) return false;  // no render targets: every frame is drawn straight
        SDL_SetTextureBlendMode(layer, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(layer, SDL_ScaleModeNearest);
    }
    layer_calls.clear();
    for (size_t i = 0; i < pending.calls.size(); ++i) {
        if (!take[i]) continue;
        DrawCall c = pending.calls[i];
        c.text_at = static_cast<uint32_t>(layer_calls.chars.size());
        layer_calls.chars.append(pending.text(pending.calls[i]));
        layer_calls.calls.push_back(c);
    }
    if (SDL_SetRenderTarget(renderer, layer) != 0) {
        layer_valid = false;
        return false;
    }
    SDL_RenderSetScale(renderer, scale_x, scale_y);
    clear_black();
    for (const DrawCall& c : layer_calls.calls) run(c, layer_calls);
    SDL_SetRenderTarget(renderer, nullptr);
    layer_scale_x = scale_x;
    layer_scale_y = scale_y;
    layer_valid = true;
    return true;
}

void SdlCanvas::Impl::clear_black() {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
}

void SdlCanvas::Impl::compose() {
    ++layer_stats.frames;
    const size_t n = pending.calls.size();
    if (!layer_on) {
        clear_black();
        for (const DrawCall& c : pending.calls) run(c, pending);
        return;
    }
    if (layer_valid && window) {
        float scale_x = 1, scale_y = 1;
        SDL_RenderGetScale(renderer, &scale_x, &scale_y);
        if (scale_x != layer_scale_x || scale_y != layer_scale_y) layer_valid = false;  // resized
    }
    from_layer.assign(n, 0);
    steady_take.assign(n, 0);
    double held_weight = 0;
    const bool holds = layer_valid && layer_matches(from_layer, held_weight);
    const double steady_weight = pick_steady(steady_take);
    steady_before.swap(steady_now);

    const double patch_cost = holds ? plan_patches(from_layer) : 0;
    const std::vector<uint8_t>* take = nullptr;
    if (holds && steady_weight - (held_weight - patch_cost) < rebuild_gain) {
        take = &from_layer;
        ++layer_stats.reused;
    } else if (steady_weight >= rebuild_gain && rebuild_layer(steady_take)) {
        take = &steady_take;
        plan_patches(steady_take);  // none: nothing steady lies over what is not
        ++layer_stats.rebuilds;
    } else {
        layer_valid = false;
    }
    if (!take) {
        clear_black();
        for (const DrawCall& c : pending.calls) run(c, pending);
        return;
    }

    // The layer covers the whole screen; a window still clears its letterbox bars.
    if (window) clear_black();
    int w = 0, h = 0;
    SDL_QueryTexture(layer, nullptr, nullptr, &w, &h);
    const SDL_FRect all{0, 0, static_cast<float>(w / layer_scale_x), static_cast<float>(h / layer_scale_y)};
    SDL_RenderCopyF(renderer, layer, nullptr, &all);
    layer_stats.patches += static_cast<long>(patches.size());
    for (const ScreenBox& p : patches) {
        const SDL_Rect r{p.l, p.t, p.r - p.l, p.b - p.t};
        SDL_RenderSetClipRect(renderer, &r);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer, &r);
        for (const DrawCall& c : pending.calls)
            if (overlaps(p, c.box)) run(c, pending);
    }
    if (!patches.empty()) SDL_RenderSetClipRect(renderer, nullptr);
    for (size_t i = 0; i < n; ++i) {
        if ((*take)[i]) continue;
        const DrawCall& c = pending.calls[i];
        // A call that meets a patch lies inside it and is drawn already.
        if (std::none_of(patches.begin(), patches.end(), [&](const ScreenBox& p) { return overlaps(p, c.box); }))
            run(c, pending);
    }
}

}  // namespace sdl
