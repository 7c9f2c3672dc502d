#include "host/ui/event_system.h"

#include <cassert>

#include "host/engine.h"
#include "host/ui/canvas.h"
#include "host/ui/graphic.h"
#include "host/ui/selectable.h"

namespace host {
namespace {

// The engine's event system: one per engine, found through its run state.
struct CurrentEventSystem {
  EventSystem* system = nullptr;
};

EventSystem*& engineEventSystem() { return Engine::current().runState().get<CurrentEventSystem>().system; }

}  // namespace

EventSystem::EventSystem() {
  assert(!engineEventSystem() && "one event system per engine");
  engineEventSystem() = this;
}

EventSystem::~EventSystem() {
  if (Engine::exists() && engineEventSystem() == this) engineEventSystem() = nullptr;
}

EventSystem& EventSystem::current() {
  assert(exists());
  return *engineEventSystem();
}

bool EventSystem::exists() { return Engine::exists() && engineEventSystem() != nullptr; }

Graphic* EventSystem::raycast(const Scene& scene, Vec2 screenPoint) {
  Graphic* topmost = nullptr;
  Canvas::forEachDrawnNode(scene, [&](Node& n) {
    for (const auto& c : n.components())
      if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled() && g->raycastTarget() && g->containsScreenPoint(screenPoint))
        topmost = g;
  });
  return topmost;
}

Selectable* EventSystem::controlAt(Node& node) {
  for (Node* n = &node; n; n = n->parent())
    for (const auto& c : n->components())
      if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->enabled() && s->interactable()) return s;
  return nullptr;
}

void EventSystem::process(Engine& engine) {
  const Input& input = engine.input();
  if (input.pointerDown()) {
    Graphic* hit = raycast(engine.scene(), input.pointerPosition());
    Selectable* control = hit ? controlAt(hit->node()) : nullptr;
    selected_ = control ? NodeRef(&control->node()) : NodeRef();
    pressed_ = selected_;
  }
  if (!input.pointerHeld()) {
    pressed_ = nullptr;
    return;
  }
  if (Node* node = pressed_.get())
    if (Selectable* control = controlAt(*node)) control->onPointerHeld(input.pointerPosition());
}

}  // namespace host
