#pragma once
// The live instances of one component type in the current engine, in creation order, so that the
// renderer and the main-camera lookup need not walk the scene every frame. Components join in
// their constructor and leave in their destructor; callers filter by isActiveAndEnabled() as they
// go. The list is the engine's run state: a component made with no engine on its thread is in no
// list, and engines on other threads have lists of their own.

#include <algorithm>
#include <vector>

#include "host/engine.h"

namespace host {

template <class T>
class InstanceList {
 public:
  static const std::vector<T*>& all() {
    static const std::vector<T*> none;
    return Engine::exists() ? items() : none;
  }
  static void join(T* item) {
    if (Engine::exists()) items().push_back(item);
  }
  static void leave(T* item) {
    if (Engine::exists()) std::erase(items(), item);
  }

 private:
  struct Members {
    std::vector<T*> list;
  };
  static std::vector<T*>& items() { return Engine::current().runState().template get<Members>().list; }
};

}  // namespace host
