#include "game/motion/particle_effects.h"

#include <algorithm>
#include <vector>

#include "game/motion/node_queries.h"
#include "host/log.h"
#include "host/render/particle_system.h"
#include "host/scene.h"
#include "host/text_form.h"

namespace game::SystemFunc {
namespace {

using SystemList = std::vector<host::Ref<host::ParticleSystem>>;

SystemList activeSystemsOf(host::Node& target) {
  SystemList systems;
  for (host::ParticleSystem* system : target.getComponentsInChildren<host::ParticleSystem>())
    systems.emplace_back(system);
  return systems;
}

// A system that has been destroyed counts as dead.
bool anyAlive(const SystemList& systems) {
  return std::any_of(systems.begin(), systems.end(), [](const auto& s) { return s && s->isAlive(); });
}

}  // namespace

host::Sequence ParticleDestroy(host::NodeRef target) {
  host::Log::write("ParticleDestroy(" + host::toText(target.get()) + ")");
  if (!target) co_return;
  const SystemList systems = activeSystemsOf(*target);
  // Whether at least one system was alive at the last look; the first look is the next step.
  bool check = true;
  while (check && ActiveCheck(target)) {
    check = anyAlive(systems);
    co_yield host::nextFrame;
  }
  if (target) target->scene()->destroy(*target);
}

host::Sequence ParticleActivate(host::NodeRef target, bool query) {
  host::Log::write("ParticleActivate(" + host::toText(target.get()) + ", " + host::toText(query) + ")");
  if (!target) co_return;
  if (query) {
    target->setActive(true);
    // Each play also starts the systems below it; a system already playing is left as it is.
    for (const auto& system : activeSystemsOf(*target)) system->play();
    co_return;
  }
  const SystemList systems = activeSystemsOf(*target);
  for (const auto& system : systems) system->stopEmitting();
  bool check = true;
  while (check && ActiveCheck(target)) {
    check = anyAlive(systems);
    co_yield host::nextFrame;
  }
  if (target) target->setActive(false);
}

}  // namespace game::SystemFunc
