/*
 * Animates a node at rest by rewriting its rotation, position or scale each frame from values
 * captured at the start. StandbyMotion::Begin picks one of four motion structs by type, and
 * RunIdle then calls update until the node is inactive or gone, and end if it still exists. Spin
 * and Bounce advance their own counters by the frame time, while NoiseDrift and Swing compute
 * their pose from game time and fixed seeds.
 */
#include "game/motion/object_standby.h"

#include <cmath>
#include <optional>
#include <variant>

#include "game/device/extended_system.h"
#include "game/motion/motion_runs.h"
#include "host/perlin_noise.h"
#include "host/random.h"

namespace game::SystemFunc {
namespace {

using namespace motion_runs;
using host::Node;
using host::Quat;
using host::Vec3;

// The length of the node's mesh size: how far the hops and drifts reach.
float Amplitude(Node& node) { return glm::length(ExtendedSystem::MeshBounds(node).size()); }

// A seed component: 256 x a uniform draw in 0..1, so it lies in 0..256 (the noise repeats every 256).
float SeedComponent() { return 256.0f * host::Random::instance().value01(); }

struct Spin {
  Quat start;
  float elapsed = 0.0f;  // seconds, never wrapped

  void update(Node& node) {
    // Built from the captured rotation, so rounding does not pile up over frames; 0.25 seconds
    // elapsed gives a 90 degree turn.
    node.setLocalRotation(start * host::eulerToQuat(Vec3{0.0f, elapsed * 360.0f, 0.0f}));
    // Advanced after the write, so the first update shows the start rotation itself.
    elapsed += FrameDeltaTime();
  }
  void end(Node& node) const { node.setLocalRotation(start); }
};

struct Bounce {
  Vec3 start;
  float amplitude;
  float phase = 0.0f;  // radians, kept in 0..pi

  void update(Node& node) {
    // With the phase in 0..pi the sine is not negative, bar rounding, so the hop stays above the
    // start height and peaks at pi/2, half a second in.
    node.setPosition(start + host::kWorldUp * amplitude * std::sin(phase));
    phase += FrameDeltaTime() * kPi;
    // Set, not wrapped: every hop starts again from the start height.
    if (phase > kPi) phase = 0.0f;
  }
  void end(Node&) const {}  // the node stays where the last update left it
};

// The shared noise offset of Vibration, Float and Fluid: a clock factor and a divisor per axis.
struct NoiseTrack {
  // Noise units crossed per second of game time: 30 makes a fast tremble, 0.25 a slow drift.
  float clockFactor;
  // Larger divisors shorten the reach: amplitude 2, noise 1 and divisor 50 give 2 x 0.5 / 50 =
  // 0.02 units.
  float forwardDivisor, rightDivisor, upDivisor;
  bool alsoScale;  // Fluid wobbles the local scale by the same offset
};
constexpr NoiseTrack kVibration{30.0f, 50.0f, 50.0f, 50.0f, false};
constexpr NoiseTrack kFloat{0.5f, 8.0f, 8.0f, 4.0f, false};
constexpr NoiseTrack kFluid{0.25f, 4.0f, 4.0f, 4.0f, true};

struct NoiseDrift {
  NoiseTrack track;
  Vec3 startPosition;
  // Captured for every track, but written back only when alsoScale is set.
  Vec3 startScale;
  float amplitude;
  Vec3 seed;

  static NoiseDrift Begin(Node& node, NoiseTrack track) {
    const Vec3 position = node.position();
    const Vec3 scale = node.localScale();
    const float amplitude = Amplitude(node);
    // Declarators are evaluated in order, which fixes the draws from the random source as x, y, z.
    const float x = SeedComponent(), y = SeedComponent(), z = SeedComponent();
    return NoiseDrift{track, position, scale, amplitude, Vec3{x, y, z}};
  }

  Vec3 offset() const {
    // Game time is constant within a frame and stands still at time scale 0, and the offset with
    // it.
    const float k = track.clockFactor * GameTime();
    const Vec3 right{1.0f, 0.0f, 0.0f}, forward{0.0f, 0.0f, 1.0f};
    return right * (amplitude * (host::perlinNoise(k, seed.y) - 0.5f) / track.rightDivisor) +
           host::kWorldUp * (amplitude * (host::perlinNoise(k, seed.z) - 0.5f) / track.upDivisor) +
           forward * (amplitude * (host::perlinNoise(k, seed.x) - 0.5f) / track.forwardDivisor);
  }
  void update(Node& node) const {
    const Vec3 drift = offset();
    // Added to the start position, not the current one, so drifts do not accumulate; a move made
    // by other code is overwritten at the next update.
    node.setPosition(startPosition + drift);
    // The world-space offset is reused as a plain number per scale component: scale 1 with drift
    // 0.1 becomes 1.1.
    if (track.alsoScale) node.setLocalScale(startScale + drift);
  }
  void end(Node& node) const {
    node.setPosition(startPosition);
    if (track.alsoScale) node.setLocalScale(startScale);
  }
};

struct Swing {
  Quat start;
  // Two seeds are enough, as the swing leaves the Y angle at zero.
  float seedX, seedY;

  void update(Node& node) const {
    const float t = 0.5f * GameTime();
    // Centring the noise lets the node lean both ways: 0.75 gives 15 degrees, 0.25 gives -15.
    const float aboutX = (host::perlinNoise(t, seedX) - 0.5f) * 60.0f;
    const float aboutZ = (host::perlinNoise(t, seedY) - 0.5f) * 60.0f;
    node.setLocalRotation(start * host::eulerToQuat(Vec3{aboutX, 0.0f, aboutZ}));
  }
  void end(Node& node) const { node.setLocalRotation(start); }
};

struct StandbyMotion {
  // Holds the one motion chosen by Begin. A new alternative needs an update and a const end taking
  // a Node, or the visits below do not compile.
  std::variant<Spin, Bounce, NoiseDrift, Swing> motion;

  static std::string Text(ObjectStandbyType type) { return ObjectStandbyTypeText(type); }

  static std::optional<StandbyMotion> Begin(Node& node, ObjectStandbyType type) {
    switch (type) {
      case ObjectStandbyType::Spin:
        return StandbyMotion{Spin{node.localRotation()}};
      case ObjectStandbyType::Bounce: {
        const Vec3 start = node.position();
        return StandbyMotion{Bounce{start, Amplitude(node)}};
      }
      case ObjectStandbyType::Vibration:
        return StandbyMotion{NoiseDrift::Begin(node, kVibration)};
      case ObjectStandbyType::Float:
        return StandbyMotion{NoiseDrift::Begin(node, kFloat)};
      case ObjectStandbyType::Fluid:
        return StandbyMotion{NoiseDrift::Begin(node, kFluid)};
      case ObjectStandbyType::Swing: {
        const Quat start = node.localRotation();
        const float x = SeedComponent();
        // Drawn after x, so seedX takes the first random value and seedY the second.
        return StandbyMotion{Swing{start, x, SeedComponent()}};
      }
    }
    // An empty result makes RunIdle stop before any update or end.
    return std::nullopt;
  }

  void update(Node& node) {
    // Visits by mutable reference because Spin and Bounce change their counters in update.
    std::visit([&](auto& m) { m.update(node); }, motion);
  }
  void end(Node& node) const {
    std::visit([&](const auto& m) { m.end(node); }, motion);
  }
};

}  // namespace

std::string ObjectStandbyTypeText(ObjectStandbyType standbyType) {
  return TypeText(standbyType, kObjectStandbyTypeNames);
}

host::Sequence ObjectStandby(host::NodeRef target, ObjectStandbyType standbyType) {
  return RunIdle<StandbyMotion>("ObjectStandby", target, standbyType);
}

}  // namespace game::SystemFunc
