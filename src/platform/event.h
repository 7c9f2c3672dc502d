#pragma once
// SDK events: a list of handlers that an adapter calls when something happened on the SDK's side.
// Adapters emit only from the frame loop, on the main thread (PlatformSdks delivers them), so
// handlers are plain game code. A Subscription ends its handler's membership when it goes away;
// it may outlive the event (the event's list is shared and only weakly held).

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, {})) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      cancel();
      cancel_ = std::exchange(other.cancel_, {});
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { cancel(); }

  void cancel() {
    if (auto c = std::exchange(cancel_, {})) c();
  }

 private:
  std::function<void()> cancel_;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  // Handlers run in subscription order.
  [[nodiscard]] Subscription subscribe(Handler handler) {
    const std::uint64_t id = nextId_++;
    slots_->push_back(Slot{id, std::move(handler)});
    std::weak_ptr<std::vector<Slot>> weak = slots_;
    return Subscription([weak, id] {
      if (auto slots = weak.lock())
        std::erase_if(*slots, [id](const Slot& s) { return s.id == id; });
    });
  }

  // Runs over a snapshot: a handler may subscribe or cancel without disturbing this emission.
  void emit(const Args&... args) const {
    const std::vector<Slot> snapshot = *slots_;
    for (const Slot& s : snapshot) s.handler(args...);
  }

  std::size_t handlerCount() const { return slots_->size(); }

 private:
  struct Slot {
    std::uint64_t id;
    Handler handler;
  };
  std::shared_ptr<std::vector<Slot>> slots_ = std::make_shared<std::vector<Slot>>();
  std::uint64_t nextId_ = 0;
};

}  // namespace platform
