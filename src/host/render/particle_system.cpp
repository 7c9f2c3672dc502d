#include "host/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "host/engine.h"
#include "host/field_visitor.h"
#include "host/log.h"
#include "host/node.h"
#include "host/render/instance_list.h"

namespace host {
namespace {

std::uint64_t mix(std::uint64_t x) {  // splitmix64's finaliser: every input bit reaches every output bit
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

std::uint64_t nameHash(std::string_view name) {  // FNV-1a
  std::uint64_t h = 0xCBF29CE484222325ull;
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
  return h;
}

// A direction around +Y at most `coneDegrees` away from it, uniform over the spherical cap.
Vec3 coneDirection(float u, float v, float coneDegrees) {
  const float cosMax = std::cos(glm::radians(std::clamp(coneDegrees, 0.0f, 180.0f)));
  const float cosTheta = 1.0f - u * (1.0f - cosMax);
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = 2.0f * std::numbers::pi_v<float> * v;
  return {sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
}

}  // namespace

ParticleSystem::ParticleSystem() { InstanceList<ParticleSystem>::join(this); }
ParticleSystem::~ParticleSystem() { InstanceList<ParticleSystem>::leave(this); }

void ParticleSystem::describeFields(FieldVisitor& v) {
  ParticleSettings& s = settings_;
  v.field("duration", s.duration);
  v.field("looping", s.looping);
  v.field("playOnEnable", s.playOnEnable);
  v.field("rateOverTime", s.rateOverTime);
  v.field("burstTimes", s.burstTimes);
  v.field("burstCounts", s.burstCounts);
  v.field("startLifetime", s.startLifetime);
  v.field("startSpeed", s.startSpeed);
  v.field("startSize", s.startSize);
  v.field("startColorA", s.startColorA);
  v.field("startColorB", s.startColorB);
  v.field("gravity", s.gravity);
  v.field("colorOverLifetimeStart", s.colorOverLifetimeStart);
  v.field("colorOverLifetimeEnd", s.colorOverLifetimeEnd);
  v.field("sizeOverLifetimeStart", s.sizeOverLifetimeStart);
  v.field("sizeOverLifetimeEnd", s.sizeOverLifetimeEnd);
  v.enumField("simulationSpace", s.simulationSpace, {"Local", "World"});
  v.enumField("shape", s.shape, {"Cone", "Sphere"});
  v.field("shapeRadius", s.shapeRadius);
  v.field("coneAngle", s.coneAngle);
  v.field("maxParticles", s.maxParticles);
  v.enumField("look", s.look, {"Round", "Square"});
  v.enumField("blend", s.blend, {"Alpha", "Additive"});
  v.field("behindUi", s.behindUi);
  v.field("randomSeed", s.randomSeed);
}

void ParticleSystem::onCreate() {
  if (settings_.burstTimes.size() != settings_.burstCounts.size())
    Log::error("ParticleSystem on \"" + node().name() + "\": " + std::to_string(settings_.burstTimes.size()) +
               " burst times but " + std::to_string(settings_.burstCounts.size()) + " burst counts; the extra ones are ignored");
  Engine& engine = Engine::current();
  randomState_ = mix(engine.config().seed ^ mix(static_cast<std::uint64_t>(settings_.randomSeed) ^
                                                mix(nameHash(node().name()) ^ mix(engine.clock().frameCount()))));
}

void ParticleSystem::onEnable() {
  if (settings_.playOnEnable) play(false);
}

void ParticleSystem::onLateUpdate() { simulate(Engine::current().clock().deltaTime()); }

void ParticleSystem::play(bool withChildren) {
  if (!emitting_) {
    emitting_ = true;
    cycleStart_ = true;
    cycleTime_ = 0;
  }
  if (!withChildren) return;
  for (ParticleSystem* child : node().getComponentsInChildren<ParticleSystem>())
    if (child != this) child->play(false);
}

void ParticleSystem::stopEmitting() { emitting_ = false; }

void ParticleSystem::simulate(float seconds) {
  if (seconds <= 0) return;
  // Live particles age and move first; those born in this step start at the emitter, age 0.
  const Vec3 gravity = settings_.simulationSpace == ParticleSettings::Space::World
                           ? settings_.gravity * nodeScale()
                           : glm::conjugate(node().rotation()) * settings_.gravity;
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += seconds;
    if (p.age >= p.lifetime) {
      p = particles_.back();  // order carries no meaning, so removal is a swap
      particles_.pop_back();
      continue;
    }
    p.velocity += gravity * seconds;
    p.position += p.velocity * seconds;
    ++i;
  }
  if (emitting_) emitOver(seconds);
}

void ParticleSystem::emitOver(float seconds) {
  const double duration = std::max(settings_.duration, 1e-3f);
  const double rate = settings_.rateOverTime;
  double from = cycleTime_;
  // A frame longer than a whole cycle emits one cycle's worth: the clock caps frames anyway.
  double to = cycleTime_ + std::min<double>(seconds, duration);
  for (;;) {
    const double end = std::min(to, duration);
    fireBursts(from, end);
    spawn(static_cast<int>(std::floor(rate * end) - std::floor(rate * from)));
    if (to < duration) {
      cycleTime_ = to;
      return;
    }
    if (!settings_.looping) {
      cycleTime_ = duration;
      emitting_ = false;
      return;
    }
    to -= duration;
    from = 0;
    cycleStart_ = true;
  }
}

void ParticleSystem::fireBursts(double from, double to) {
  const std::size_t n = std::min(settings_.burstTimes.size(), settings_.burstCounts.size());
  for (std::size_t i = 0; i < n; ++i) {
    const double t = settings_.burstTimes[i];
    if ((cycleStart_ ? t >= from : t > from) && t <= to) spawn(static_cast<int>(std::lround(settings_.burstCounts[i])));
  }
  cycleStart_ = false;
}

void ParticleSystem::spawn(int count) {
  const ParticleSettings& s = settings_;
  const bool world = s.simulationSpace == ParticleSettings::Space::World;
  const float scale = world ? nodeScale() : 1.0f;
  count = std::min(count, std::max(0, s.maxParticles - static_cast<int>(particles_.size())));
  for (int i = 0; i < count; ++i) {
    Vec3 direction, offset;
    if (s.shape == ParticleSettings::EmitterShape::Sphere) {
      direction = coneDirection(random01(), random01(), 180);
      offset = direction * (s.shapeRadius * std::cbrt(random01()));  // uniform through the ball
    } else {
      direction = coneDirection(random01(), random01(), s.coneAngle);
      const float r = s.shapeRadius * std::sqrt(random01()), a = 2.0f * std::numbers::pi_v<float> * random01();
      offset = {r * std::cos(a), 0, r * std::sin(a)};  // uniform over the base disc
    }
    Particle p;
    p.velocity = direction * randomIn(s.startSpeed);
    p.position = offset;
    if (world) {
      p.position = node().transformPoint(offset);
      p.velocity = node().rotation() * p.velocity * scale;
    }
    p.age = 0;
    p.lifetime = randomIn(s.startLifetime);
    p.size = randomIn(s.startSize);
    p.color = glm::mix(s.startColorA, s.startColorB, random01());
    particles_.push_back(p);
  }
}

float ParticleSystem::nodeScale() const {
  const Vec3 s = glm::abs(node().lossyScale());
  return std::max(s.x, std::max(s.y, s.z));
}

float ParticleSystem::random01() {
  randomState_ = mix(randomState_);
  return static_cast<float>(randomState_ >> 40) / static_cast<float>(1ull << 24);
}

Vec3 ParticleSystem::worldPosition(const Particle& p) const {
  return settings_.simulationSpace == ParticleSettings::Space::World ? p.position : node().transformPoint(p.position);
}

void ParticleSystem::appendBillboards(std::vector<Billboard>& out) const {
  const ParticleSettings& s = settings_;
  const float scale = nodeScale();
  for (const Particle& p : particles_) {
    const float f = lifeFraction(p);
    out.push_back({worldPosition(p), p.size * scale * std::lerp(s.sizeOverLifetimeStart, s.sizeOverLifetimeEnd, f),
                   p.color * glm::mix(s.colorOverLifetimeStart, s.colorOverLifetimeEnd, f)});
  }
}

Bounds ParticleSystem::bounds() const {
  if (particles_.empty()) return Bounds{node().position(), {0, 0, 0}};
  const ParticleSettings& s = settings_;
  const float scale = nodeScale();
  Bounds out;
  bool first = true;
  for (const Particle& p : particles_) {
    const float half = 0.5f * p.size * scale * std::lerp(s.sizeOverLifetimeStart, s.sizeOverLifetimeEnd, lifeFraction(p));
    const Bounds one{worldPosition(p), Vec3{half}};
    if (first)
      out = one;
    else
      out.encapsulate(one);
    first = false;
  }
  return out;
}

}  // namespace host
