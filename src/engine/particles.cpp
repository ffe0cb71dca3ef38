// Particle bursts.
#include "engine/particles.h"

#include <algorithm>

#include "engine/geometry.h"

namespace engine {

void ParticleSystem::burst(const ParticleType& t, double x, double y, int n) {
    for (int i = 0; i < n; ++i) {
        Particle p;
        p.x = x;
        p.y = y;
        // The random draws happen in a fixed order for each particle; reordering them gives
        // different bursts from the same generator state.
        p.speed = rng_.random_range(t.speed_min, t.speed_max);
        p.speed_incr = t.speed_incr;
        p.dir = rng_.random_range(t.dir_min, t.dir_max);
        p.scale = rng_.random_range(t.size_min, t.size_max) * t.scale;
        p.life = static_cast<int>(rng_.irandom_range(t.life_min, t.life_max));
        p.sprite = t.sprite;
        p.color = t.color;
        p.alpha = t.alpha;
        p.additive = t.additive;
        particles_.push_back(p);
    }
}

void ParticleSystem::step() {
    for (Particle& p : particles_) {
        // Moves at the current speed before changing it: speed 2 with speed_incr -0.5 travels 2,
        // 1.5, 1, 0.5 and then rests, as the clamp at 0 keeps it from reversing.
        p.x += lengthdir_x(p.speed, p.dir);
        p.y += lengthdir_y(p.speed, p.dir);
        p.speed = std::max(0.0, p.speed + p.speed_incr);
        --p.life;
    }
    // A particle with life 1 moves once and is gone after that step; the rest keep their drawing
    // order.
    std::erase_if(particles_, [](const Particle& p) { return p.life <= 0; });
}

void ParticleSystem::draw(Canvas& c) const {
    for (const Particle& p : particles_) {
        if (p.sprite < 0) continue;
        if (p.additive) c.set_blend(Blend::add);
        c.sprite(p.sprite, 0, p.x, p.y, p.scale, p.scale, 0, p.color, p.alpha);
        // Restored at once, so the next particle and whatever is drawn afterwards do not inherit
        // additive blending.
        if (p.additive) c.set_blend(Blend::normal);
    }
}

}  // namespace engine
