// Particle bursts: small sprites that fly off, slow down and die, kept and drawn by the instance that owns them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/canvas.h"
#include "engine/rng.h"

namespace engine {

/// How the particles of one kind look and move. Ranges are drawn uniformly per particle.
struct ParticleType {
    int sprite = -1;                      ///< drawn at frame 0, centred; none draws nothing
    double size_min = 1, size_max = 1;    ///< multiplies `scale`
    double scale = 1;
    Color color = c_white;
    double alpha = 1;
    double speed_min = 0, speed_max = 0;  ///< pixels per frame
    double speed_incr = 0;                ///< added to the speed every frame; a speed stops at 0
    double dir_min = 0, dir_max = 360;    ///< degrees, 0 = right, 90 = up
    int life_min = 1, life_max = 1;       ///< frames
    bool additive = false;                ///< light added onto the picture
};

/// A set of particles that the owner emits, steps and draws. It has its own random generator, so
/// that what is only seen never moves the game's own: a run is the same drawn or not.
class ParticleSystem {
public:
    explicit ParticleSystem(uint64_t seed = 1) : rng_(seed) {}

    /// n new particles of a type at (x, y).
    void burst(const ParticleType& type, double x, double y, int n);
    /// One frame: every particle moves, changes speed and ages; the dead go.
    void step();
    void draw(Canvas& canvas) const;
    size_t size() const { return particles_.size(); }
    void clear() { particles_.clear(); }

private:
    struct Particle {
        double x, y, speed, speed_incr, dir, scale;
        int life;
        int sprite;
        Color color;
        double alpha;
        bool additive;
    };
    Rng rng_;
    std::vector<Particle> particles_;
};

}  // namespace engine
