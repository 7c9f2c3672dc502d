#pragma once
// Run state that belongs to one engine but to a part the engine core does not know: the renderer's
// lists of live cameras, lights, mesh renderers and particle systems and its shader, material and
// mesh caches; the UI's event system, fonts and text face. One object of each type per engine,
// made on first use and destroyed with the engine after its scene (so components leaving a list
// in their destructors still find it). Engines on different threads share none of it.
//
//   struct ShaderCache { std::map<std::string, std::shared_ptr<const Shader>> byFile; };
//   auto& cache = Engine::current().runState().get<ShaderCache>().byFile;

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace host {

class RunState {
 public:
  RunState() = default;
  RunState(const RunState&) = delete;
  RunState& operator=(const RunState&) = delete;
  // Objects go in the reverse order they were made in, as members would.
  ~RunState() {
    while (!made_.empty()) made_.pop_back();
  }

  // T must be default-constructible.
  template <class T>
  T& get() {
    const std::size_t slot = slotOf<T>();
    if (slot >= slots_.size()) slots_.resize(slot + 1, nullptr);
    if (!slots_[slot]) {
      auto object = std::make_shared<T>();
      slots_[slot] = object.get();
      made_.push_back(std::move(object));
    }
    return *static_cast<T*>(slots_[slot]);
  }

 private:
  // One slot number per type for the whole process; the numbers are dense, so the lookup is an index.
  static std::size_t nextSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
  }
  template <class T>
  static std::size_t slotOf() {
    static const std::size_t slot = nextSlot();
    return slot;
  }

  std::vector<void*> slots_;                 // by slot number; null: not made yet
  std::vector<std::shared_ptr<void>> made_;  // in the order made; shared_ptr<void> keeps each type's deleter
};

}  // namespace host
