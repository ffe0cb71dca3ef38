// Sprite frames from the art module turned into renderer textures.
#include <SDL.h>

#include <algorithm>
#include <system_error>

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
                    // The alpha byte stays 0, so the pixel remains invisible and lends just its
                    // colour to the filter: beside 0xff3366cc it becomes 0x003366cc. The first
                    // visible neighbour wins, tried left, right, up, down.
                    p = q & 0x00ffffffu;
                    break;
                }
            }
        }
    }
}

// The thread pauses while this many bytes of pixels wait for their textures (a few backgrounds).
constexpr size_t queue_bytes_cap = 16u << 20;

}  // namespace

// Frames of all sprites share one flat index: frame counts 3, 0 and 2 give first_ = 0, 3, 4 and
// total_ = 6. A sprite that reports no frames still gets one slot, as wrap() assumes.
SpriteTextures::SpriteTextures(SDL_Renderer* r) : renderer_(r) {
    const auto& sprites = art::sprites();
    for (size_t s = 0; s < sprites.size(); ++s) {
        first_.push_back(static_cast<size_t>(total_));
        for (int f = 0; f < std::max(1, sprites[s].frames); ++f) {
            sprite_of_.push_back(static_cast<int>(s));
            frame_of_.push_back(f);
            ++total_;
        }
    }
    textures_.assign(static_cast<size_t>(total_), nullptr);
    made_flag_.assign(static_cast<size_t>(total_), false);
    // Whoever swaps a slot out of free_frame draws that frame. The thread takes it through
    // rasterising and queued, and upload() ends at owned; the renderer's side goes straight to
    // owned. Relaxed stores do here because no second thread runs yet.
    state_ = std::make_unique<std::atomic<uint8_t>[]>(static_cast<size_t>(total_));
    for (int i = 0; i < total_; ++i) state_[static_cast<size_t>(i)].store(free_frame, std::memory_order_relaxed);
}

// The thread uses the members, so it is joined before anything is torn down; a frame it is drawing
// gets finished first. The renderer must still exist, since SDL frees a renderer's textures along
// with it.
SpriteTextures::~SpriteTextures() {
    if (thread_.joinable()) {
        {
            // Set under the mutex so the change cannot fall between the thread's check of stop_
            // and its going to sleep, which would lose the wake-up and hang join().
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        room_cv_.notify_all();
        thread_.join();
    }
    for (SDL_Texture* t : textures_)
        if (t) SDL_DestroyTexture(t);
}

void SpriteTextures::start_thread() {
    if (thread_.joinable()) return;
    try {
        thread_ = std::thread([this] { run_thread(); });
    } catch (const std::system_error&) {
        // No thread: warm_up rasterises between frames itself.
    }
}

// Rasterising is pure (art keeps no shared state), so it runs here; textures belong to the
// renderer's thread, so they are made there.
void SpriteTextures::run_thread() {
    for (size_t i = 0; i < static_cast<size_t>(total_); ++i) {
        {
            std::unique_lock lock(mutex_);
            // Room is awaited before a frame is claimed. Sleeping with a claimed frame could
            // deadlock: frame() would wait for it on the very thread that empties the queue. The
            // size is checked before drawing, so the queue can pass the cap by one image.
            room_cv_.wait(lock, [&] { return stop_ || queued_bytes_ < queue_bytes_cap; });
            if (stop_) return;
        }
        uint8_t expected = free_frame;
        if (!state_[i].compare_exchange_strong(expected, rasterising)) continue;  // drawn already
        art::Image img = art::draw_sprite_frame(sprite_of_[i], frame_of_[i]);
        bleed_edges(img);
        {
            // Image and state change under one lock, so when frame() sees queued while holding the
            // mutex, the image is in the queue.
            std::lock_guard lock(mutex_);
            queued_bytes_ += img.rgba.size() * sizeof(uint32_t);
            queue_.push_back(Ready{i, std::move(img)});
            state_[i].store(queued);
        }
        ready_cv_.notify_all();
    }
}

// The frame counts as made before anything can fail. A failed one keeps its null texture and isn't
// retried, and made_ can still reach total_, which ends the warm-up.
SDL_Texture* SpriteTextures::upload(size_t index, art::Image img) {
    made_flag_[index] = true;
    ++made_;
    state_[index].store(owned);
    if (img.w <= 0 || img.h <= 0 || img.rgba.size() < static_cast<size_t>(img.w) * img.h) return nullptr;
    // 0xAARRGGBB words are exactly SDL's ARGB8888 packed format.
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, img.w, img.h);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, img.rgba.data(), img.w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    textures_[index] = t;
    return t;
}

// Returns true while frames remain, so it can be called again with a new budget. Time is checked
// between frames, so the last one may overrun; a budget of 0 makes nothing and merely reports.
bool SpriteTextures::warm_up(double budget_ms) {
    const Uint64 start = SDL_GetPerformanceCounter();
    const double ticks_per_ms = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0;
    auto out_of_time = [&] {
        return static_cast<double>(SDL_GetPerformanceCounter() - start) >= budget_ms * ticks_per_ms;
    };
    while (made_ < total_ && !out_of_time()) {
        if (!thread_.joinable()) {
            while (next_warm_ < made_flag_.size() && made_flag_[next_warm_]) ++next_warm_;
            if (next_warm_ < made_flag_.size()) frame(sprite_of_[next_warm_], frame_of_[next_warm_]);
            continue;
        }
        Ready r;
        {
            std::lock_guard lock(mutex_);
            // The thread has nothing ready yet; leave instead of spending the rest of the budget
            // waiting.
            if (queue_.empty()) break;
            r = std::move(queue_.front());
            queue_.pop_front();
            queued_bytes_ -= r.image.rgba.size() * sizeof(uint32_t);
        }
        room_cv_.notify_all();
        if (!made_flag_[r.index]) upload(r.index, std::move(r.image));
    }
    return made_ < total_;
}

int SpriteTextures::wrap(int sprite, int frame) const {
    if (sprite < 0 || static_cast<size_t>(sprite) >= first_.size()) return -1;
    const int n = std::max(1, art::sprites()[static_cast<size_t>(sprite)].frames);
    // The second step brings negative remainders into range: with 4 frames, -1 gives -1 + 4 = 3,
    // and 9 gives 1.
    return ((frame % n) + n) % n;
}

// Must run on the renderer's thread, as it may create the texture on the spot. Null means an
// unknown sprite or a frame whose texture could not be made.
SDL_Texture* SpriteTextures::frame(int sprite, int frame) {
    const int f = wrap(sprite, frame);
    if (f < 0) return nullptr;
    const size_t i = first_[static_cast<size_t>(sprite)] + static_cast<size_t>(f);
    if (made_flag_[i]) return textures_[i];
    uint8_t expected = free_frame;
    if (state_[i].compare_exchange_strong(expected, owned)) {
        art::Image img = art::draw_sprite_frame(sprite, f);
        bleed_edges(img);
        return upload(i, std::move(img));
    }
    // The thread has it: waiting is never longer than rasterising it here again.
    std::unique_lock lock(mutex_);
    ready_cv_.wait(lock, [&] { return state_[i].load() == queued; });
    // The lock is held from the wait through the erase, and entries leave the queue on the
    // renderer's thread alone, so the search finds the frame.
    auto it = std::find_if(queue_.begin(), queue_.end(), [&](const Ready& r) { return r.index == i; });
    art::Image img = std::move(it->image);
    queued_bytes_ -= img.rgba.size() * sizeof(uint32_t);
    queue_.erase(it);
    lock.unlock();
    room_cv_.notify_all();
    return upload(i, std::move(img));
}

}  // namespace sdl
