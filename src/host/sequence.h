#pragma once
// Sequences: routines that run across frames, written as C++20 coroutines.
//
//   host::Sequence Blink(NodeRef target) {
//     co_yield host::nextFrame;          // resume in the next frame
//     co_yield host::seconds(0.5f);      // resume once 0.5 s of scaled game time have passed
//     co_yield owner.start(Other());     // resume when that sequence has ended
//     co_yield Other();                  // start it on the same owner, resume when it has ended
//   }
//
// Arguments are taken by value: a reference into the caller's frame dangles once the caller returns.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "host/object.h"

namespace host {

struct NextFrame {};
inline constexpr NextFrame nextFrame{};

struct Seconds {
  float value = 0;
};
constexpr Seconds seconds(float s) { return Seconds{s}; }

// Names a started sequence in the scheduler; reads as not running once it ended or was stopped.
struct SequenceHandle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool running() const;
  friend bool operator==(SequenceHandle, SequenceHandle) = default;
};

class Sequence {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class WaitKind { None, NextFrame, Seconds, Sequence, Nested };

  struct promise_type {
    // User-provided: without it g++ 12 aggregate-initialises the promise from the coroutine's arguments.
    promise_type() {}
    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }

    std::suspend_always yield_value(NextFrame) {
      wait = WaitKind::NextFrame;
      return {};
    }
    std::suspend_always yield_value(Seconds s) {
      wait = WaitKind::Seconds;
      waitSeconds = s.value;
      return {};
    }
    // Waiting for a sequence that has already ended does not suspend.
    struct AwaitSequence {
      bool ready;
      bool await_ready() const noexcept { return ready; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    AwaitSequence yield_value(SequenceHandle h) {
      if (!h.running()) {
        wait = WaitKind::None;
        return {true};
      }
      wait = WaitKind::Sequence;
      waitFor = h;
      return {false};
    }
    std::suspend_always yield_value(Sequence&& nestedSequence);

    WaitKind wait = WaitKind::None;
    float waitSeconds = 0;
    SequenceHandle waitFor;
    Handle nested;  // owned until the scheduler starts it or the step is taken by hand
    std::exception_ptr exception;
  };

  Sequence() = default;
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept;
  ~Sequence();

  // Runs one step, whatever the previous step asked to wait for. Returns whether the sequence is
  // still running afterwards. A finished sequence does nothing and reports false again.
  bool step();
  bool done() const { return !handle_ || handle_.done(); }
  bool valid() const { return static_cast<bool>(handle_); }

  // The wait asked for by the last step, for the scheduler.
  const promise_type& promise() const { return handle_.promise(); }
  // Hands over the sequence that the last step asked to start and wait for.
  Sequence takeNested();

 private:
  explicit Sequence(Handle h) : handle_(h) {}
  Handle handle_;
};

inline std::suspend_always Sequence::promise_type::yield_value(Sequence&& nestedSequence) {
  wait = WaitKind::Nested;
  if (nested) nested.destroy();
  nested = std::exchange(nestedSequence.handle_, {});
  return {};
}

}  // namespace host
