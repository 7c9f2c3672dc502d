#pragma once
// The live instances of one component type, in creation order, so that the renderer and the
// main-camera lookup need not walk the scene every frame. Components join in their constructor
// and leave in their destructor; callers filter by isActiveAndEnabled() as they go.

#include <algorithm>
#include <vector>

namespace host {

template <class T>
class InstanceList {
 public:
  static const std::vector<T*>& all() { return items(); }
  static void join(T* item) { items().push_back(item); }
  static void leave(T* item) { std::erase(items(), item); }

 private:
  static std::vector<T*>& items() {
    static std::vector<T*> list;
    return list;
  }
};

}  // namespace host
