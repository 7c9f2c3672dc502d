#pragma once
// Every node and component is an Object with an id in its thread's table. Handles (Ref<T>) hold
// the id, not a pointer: once the object is gone its slot's generation moves on and every Ref to it
// reads as none. Objects are made, used and freed on the thread of the engine they belong to.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <string>
#include <vector>

namespace host {

struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 never names a live object
  friend bool operator==(ObjectId, ObjectId) = default;
  bool valid() const { return generation != 0; }
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }

  // Looks the id up; nullptr when the object no longer exists.
  static Object* find(ObjectId id);

 private:
  ObjectId id_;
};

// A handle to a node or component. Compares by identity; reads as none once the object is destroyed
// (at the end of the frame in which destruction was asked for).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const T* object) : id_(object ? object->id() : ObjectId{}) {}
  template <class U>
    requires std::is_base_of_v<T, U>
  Ref(const Ref<U>& other) : id_(other.id()) {}

  T* get() const { return static_cast<T*>(Object::find(id_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  ObjectId id() const { return id_; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

 private:
  ObjectId id_;
};

}  // namespace host
