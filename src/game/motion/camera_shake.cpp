#include "game/motion/camera_shake.h"

#include "host/engine.h"
#include "host/log.h"
#include "host/perlin_noise.h"
#include "host/random.h"
#include "host/render/camera.h"
#include "host/text_form.h"

namespace game::SystemFunc {
namespace {
// Noise samples per second of game time: fast enough to read as a shake, not a sway.
constexpr float kNoiseFrequency = 15.0f;
// Seeds are second noise coordinates in 0..256, the noise's period.
constexpr float kSeedRange = 256.0f;
}  // namespace

host::Sequence SwingCamera(float velocity, float time) {
  host::Log::write("SwingCamera(" + host::toText(velocity) + ", " + host::toText(time) + ")");
  const host::Camera* camera = host::Camera::main();
  if (!camera) co_return;
  const host::Vec3 position = camera->node().position();
  host::Random& random = host::Random::instance();
  host::Vec3 seed;
  seed.x = random.value01() * kSeedRange;
  seed.y = random.value01() * kSeedRange;
  seed.z = random.value01() * kSeedRange;
  const float stepTime = time;

  const host::Clock& clock = host::Engine::current().clock();
  while (time > 0) {
    if (host::Camera* main = host::Camera::main()) {
      const float sample = kNoiseFrequency * clock.time();
      // Each axis reads its own track: x the second seed, y the third, z the first.
      const host::Vec3 offset{host::perlinNoise(sample, seed.y) - 0.5f, host::perlinNoise(sample, seed.z) - 0.5f,
                              host::perlinNoise(sample, seed.x) - 0.5f};
      main->node().setPosition(position + offset * (velocity * (time / stepTime)));
    }
    time = time - clock.deltaTime();
    co_yield host::nextFrame;
  }
  if (host::Camera* main = host::Camera::main()) main->node().setPosition(position);
}

}  // namespace game::SystemFunc
