#pragma once
// The game's one-of-a-kind components (ad manager, analytics, settings, input, languages):
//
//   class AdManager : public host::Component, public game::Singleton<AdManager> { ... };
//   void AdManager::onCreate() { if (!RegisterOrDestroy()) return; ... }
//
// The first copy to be created registers itself and marks its node to survive scene loads; a later
// copy destroys its own node. `Instance()` asked before any copy registered finds the first
// component of its kind in the scene and caches it. The registration is a handle, so a destroyed
// instance reads as none and the next copy to be created takes its place.

#include "host/node.h"
#include "host/object.h"
#include "host/scene.h"

namespace game {

template <class T>
class Singleton {
 public:
  // The registered instance; nullptr when there is none and no component of the kind is active
  // in the scene.
  static T* Instance() {
    if (T* registered = instance.get()) return registered;
    if (!host::Scene::exists()) return nullptr;
    T* found = host::Scene::current().template findComponent<T>();
    instance = found;
    return found;
  }

 protected:
  // Call from the creation hook. True when this copy is (now) the registered instance; false when
  // another one is, and this copy's node is on its way out.
  bool RegisterOrDestroy() {
    T& self = static_cast<T&>(*this);
    T* registered = instance.get();
    if (registered && registered != &self) {
      self.node().scene()->destroy(self.node());
      return false;
    }
    instance = &self;
    self.node().setSurvivesSceneLoad();
    return true;
  }

  bool IsRegisteredInstance() const { return instance.get() == static_cast<const T*>(this); }

 private:
  // Per thread, as the engine whose scene holds it.
  static inline thread_local host::Ref<T> instance;
};

}  // namespace game
