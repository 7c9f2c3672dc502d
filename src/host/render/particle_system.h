#pragma once
// A particle effect: emission by rate and bursts, particles with a lifetime, speed, size and colour
// drawn from ranges, gravity, colour and size over their lifetime, simulated in the node's local
// space or in world space. The simulation runs in every run mode (headless too) on the scaled
// clock, in the after-frame update, so that alive tests work without a window; drawing needs one.
//
// Units are the node's own: emitter radius, start speed, size and gravity all scale with the
// node's world scale (for a particle effect under a UI canvas, that makes them canvas units).
// Gravity points along world axes. Each system draws from a random source of its own, seeded
// from the run's seed, its node's name and the frame it was created in, so effects never shift the
// game's random numbers and the same run gives the same particles.
//
// Scene data: {"type": "ParticleSystem", "duration": 1, "looping": false, "rateOverTime": 0,
//   "burstTimes": [0], "burstCounts": [40], "startLifetime": [0.6, 1.0], "startSpeed": [2, 4], ...}

#include <cstdint>
#include <vector>

#include "host/component.h"
#include "host/math.h"
#include "host/render/bounds.h"

namespace host {

struct ParticleSettings {
  enum class Space : std::int32_t { Local, World };
  enum class EmitterShape : std::int32_t { Cone, Sphere };
  enum class Look : std::int32_t { Round, Square };
  enum class Blend : std::int32_t { Alpha, Additive };

  float duration = 5;  // seconds of one emission cycle
  bool looping = true;
  bool playOnEnable = true;  // starts a cycle whenever the component is enabled (creation included)
  float rateOverTime = 10;          // particles per second while emitting
  std::vector<float> burstTimes;    // seconds into the cycle
  std::vector<float> burstCounts;   // particles per burst, matched to burstTimes by position
  Vec2 startLifetime{5, 5};         // seconds, a random value in [x, y] per particle
  Vec2 startSpeed{5, 5};            // units per second
  Vec2 startSize{1, 1};             // units, the full width of a particle
  Color startColorA{1, 1, 1, 1};    // each particle takes a random blend of A and B
  Color startColorB{1, 1, 1, 1};
  Vec3 gravity{0, 0, 0};            // units per second squared, world axes
  Color colorOverLifetimeStart{1, 1, 1, 1};  // multiplies the start colour, blended over the lifetime
  Color colorOverLifetimeEnd{1, 1, 1, 1};
  float sizeOverLifetimeStart = 1;  // multiplies the start size, blended over the lifetime
  float sizeOverLifetimeEnd = 1;
  Space simulationSpace = Space::Local;
  EmitterShape shape = EmitterShape::Cone;  // a cone opens around the node's up (+Y) axis
  float shapeRadius = 0;            // units: the cone's base disc or the sphere's radius
  float coneAngle = 25;             // degrees from the axis
  std::int32_t maxParticles = 1000;
  Look look = Look::Round;
  Blend blend = Blend::Alpha;
  // A system under a UI canvas draws over the whole UI, or with this under it (over the 3D scene):
  // confetti that falls behind a screen's title.
  bool behindUi = false;
  std::int32_t randomSeed = 0;      // mixed into the system's seed; change it to vary a copy
};

class ParticleSystem final : public Component {
 public:
  // One particle as drawn: world position, full width in world units, colour.
  struct Billboard {
    Vec3 position;
    float size;
    Color color;
  };

  ParticleSystem();
  ~ParticleSystem() override;
  std::string_view typeName() const override { return "ParticleSystem"; }
  void describeFields(FieldVisitor& v) override;
  void onCreate() override;
  void onEnable() override;
  void onLateUpdate() override;

  ParticleSettings& settings() { return settings_; }
  const ParticleSettings& settings() const { return settings_; }

  // Starts a new emission cycle unless one is running; with `withChildren` also every particle
  // system on the active nodes below.
  void play(bool withChildren = true);
  // No new particles from this system; the live ones go on until their lifetime ends.
  void stopEmitting();
  // Removes the live particles at once.
  void clear() { particles_.clear(); }

  bool isEmitting() const { return emitting_; }
  // Emitting, or any of its own particles still alive; particle systems below are not asked.
  bool isAlive() const { return emitting_ || !particles_.empty(); }
  std::size_t particleCount() const { return particles_.size(); }

  // The world-space box around the live particles (each as a cube of its size); without particles,
  // an empty box at the node's position.
  Bounds bounds() const;
  // Appends the live particles as the renderer draws them.
  void appendBillboards(std::vector<Billboard>& out) const;

  // Advances emission and particles by `seconds` of game time (the frame does this with its
  // scaled delta time).
  void simulate(float seconds);

 private:
  struct Particle {
    Vec3 position;  // in the simulation space
    Vec3 velocity;
    float age;
    float lifetime;
    float size;
    Color color;
  };

  void emitOver(float seconds);
  void fireBursts(double from, double to);
  void spawn(int count);
  float nodeScale() const;
  float random01();
  float randomIn(Vec2 range) { return range.x + (range.y - range.x) * random01(); }
  Vec3 worldPosition(const Particle& p) const;
  float lifeFraction(const Particle& p) const { return p.lifetime > 0 ? p.age / p.lifetime : 1.0f; }

  ParticleSettings settings_;
  std::vector<Particle> particles_;
  bool emitting_ = false;
  bool cycleStart_ = false;  // bursts at exactly the cycle time have not fired yet
  // Seconds into the current emission cycle, summed in double so that rate emission, which counts
  // whole particles due by this time, does not drift by one from frame to frame.
  double cycleTime_ = 0;
  std::uint64_t randomState_ = 0;
};

}  // namespace host
