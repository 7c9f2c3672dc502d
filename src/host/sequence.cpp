#include "host/sequence.h"

#include "host/sequence_scheduler.h"

namespace host {

bool SequenceHandle::running() const { return SequenceScheduler::instance().running(*this); }

Sequence& Sequence::operator=(Sequence&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Sequence::~Sequence() {
  if (!handle_) return;
  if (handle_.promise().nested) handle_.promise().nested.destroy();
  handle_.destroy();
}

bool Sequence::step() {
  if (done()) return false;
  promise_type& p = handle_.promise();
  // A nested sequence asked for by the previous step is dropped: stepping by hand ignores waits.
  if (p.nested) {
    p.nested.destroy();
    p.nested = {};
  }
  p.wait = WaitKind::None;
  handle_.resume();
  if (p.exception) std::rethrow_exception(std::exchange(p.exception, {}));
  return !handle_.done();
}

Sequence Sequence::takeNested() {
  promise_type& p = handle_.promise();
  return Sequence(std::exchange(p.nested, {}));
}

}  // namespace host
