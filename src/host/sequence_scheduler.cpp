#include "host/sequence_scheduler.h"

#include "host/component.h"
#include "host/engine.h"

namespace host {
namespace {
// Scaled time is summed in double from float deltas; a wait of 1 s at 0.02 s per frame must end
// after 50 frames although 50 float 0.02s add up to a hair below 1.
constexpr double kTimeTolerance = 1e-5;
}  // namespace

SequenceScheduler& SequenceScheduler::instance() { return Engine::current().sequences(); }

SequenceHandle SequenceScheduler::allocate() {
  std::uint32_t index;
  if (!freeList_.empty()) {
    index = freeList_.back();
    freeList_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(entries_.size());
    entries_.emplace_back();
  }
  Entry& e = entries_[index];
  e.live = true;
  e.stopRequested = false;
  e.stepping = false;
  e.yieldFrame = frame_;
  e.wait = Sequence::WaitKind::None;
  e.operation.clear();
  ++live_;
  order_.push_back(SequenceHandle{index, e.generation});
  return order_.back();
}

SequenceHandle SequenceScheduler::start(Component& owner, Sequence sequence) {
  const SequenceHandle h = allocate();
  Entry& e = entries_[h.index];
  e.sequence = std::move(sequence);
  e.owner = owner.id();
  owner.ownedSequences_ = true;
  stepEntry(h.index);
  return h;
}

void SequenceScheduler::invokeLater(Component& owner, std::string name, float seconds) {
  const SequenceHandle h = allocate();
  Entry& e = entries_[h.index];
  e.owner = owner.id();
  owner.ownedSequences_ = true;
  e.operation = std::move(name);
  e.resumeAt = time_ + seconds;
  e.wait = Sequence::WaitKind::Seconds;
}

bool SequenceScheduler::running(SequenceHandle h) const {
  if (h.index >= entries_.size()) return false;
  const Entry& e = entries_[h.index];
  return e.live && e.generation == h.generation && !e.stopRequested;
}

void SequenceScheduler::stop(SequenceHandle h) {
  if (!running(h)) return;
  Entry& e = entries_[h.index];
  if (e.stepping) {
    e.stopRequested = true;  // finished when its step returns
    return;
  }
  finish(h.index);
}

void SequenceScheduler::stopAllOf(ObjectId owner) {
  for (std::uint32_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].live && entries_[i].owner == owner) stop(SequenceHandle{i, entries_[i].generation});
}

void SequenceScheduler::stepEntry(std::uint32_t index) {
  {
    Entry& e = entries_[index];
    if (!e.operation.empty()) {
      const ObjectId owner = e.owner;
      const std::string operation = e.operation;
      finish(index);
      if (auto* c = static_cast<Component*>(Object::find(owner))) c->callOperation(operation);
      return;
    }
    e.stepping = true;
  }
  ++depth_;
  const bool alive = entries_[index].sequence.step();
  --depth_;
  Entry& e = entries_[index];
  e.stepping = false;
  if (!alive || e.stopRequested) {
    finish(index);
    return;
  }
  e.yieldFrame = frame_;
  e.wait = e.sequence.promise().wait;
  switch (e.wait) {
    case Sequence::WaitKind::Seconds:
      e.resumeAt = time_ + e.sequence.promise().waitSeconds;
      break;
    case Sequence::WaitKind::Sequence:
      e.waitFor = e.sequence.promise().waitFor;
      break;
    case Sequence::WaitKind::Nested: {
      Sequence nested = e.sequence.takeNested();
      auto* owner = static_cast<Component*>(Object::find(e.owner));
      const SequenceHandle child = owner ? start(*owner, std::move(nested)) : SequenceHandle{};
      Entry& again = entries_[index];
      if (!again.live) return;  // the nested step stopped its parent
      if (running(child)) {
        again.wait = Sequence::WaitKind::Sequence;
        again.waitFor = child;
      } else {
        stepEntry(index);  // the nested sequence ended at once: carry on in this same step
      }
      break;
    }
    case Sequence::WaitKind::None:
    case Sequence::WaitKind::NextFrame:
      break;
  }
}

void SequenceScheduler::finish(std::uint32_t index) {
  Entry& e = entries_[index];
  const SequenceHandle ended{index, e.generation};
  e.live = false;
  ++e.generation;
  e.sequence = Sequence{};
  e.operation.clear();
  --live_;
  freeList_.push_back(index);
  if (inRun_ && depth_ == 0) resumeWaitersOf(ended);
}

SequenceScheduler::Entry* SequenceScheduler::liveEntry(SequenceHandle h) {
  if (h.index >= entries_.size()) return nullptr;
  Entry& e = entries_[h.index];
  return e.live && e.generation == h.generation ? &e : nullptr;
}

void SequenceScheduler::resumeWaitersOf(SequenceHandle ended) {
  for (std::size_t k = 0; k < order_.size(); ++k) {
    const SequenceHandle h = order_[k];
    const Entry* e = liveEntry(h);
    if (e && !e->stepping && e->wait == Sequence::WaitKind::Sequence && e->waitFor == ended) stepEntry(h.index);
  }
}

bool SequenceScheduler::due(const Entry& e) const {
  switch (e.wait) {
    case Sequence::WaitKind::Sequence:
      return !running(e.waitFor);
    case Sequence::WaitKind::Seconds:
      return frame_ > e.yieldFrame && time_ + kTimeTolerance >= e.resumeAt;
    default:
      return frame_ > e.yieldFrame;
  }
}

void SequenceScheduler::beginFrame(std::uint64_t frame, double time) {
  frame_ = frame;
  time_ = time;
}

void SequenceScheduler::runDue() {
  inRun_ = true;
  // Entries started during this pass sit at the end of order_ and are not due in this frame.
  for (std::size_t k = 0; k < order_.size(); ++k) {
    const SequenceHandle h = order_[k];
    const Entry* e = liveEntry(h);
    if (e && !e->stepping && due(*e)) stepEntry(h.index);
  }
  // Waiters on sequences that ended inside another routine's step (a stop, say) resume now.
  for (bool resumed = true; resumed;) {
    resumed = false;
    for (std::size_t k = 0; k < order_.size(); ++k) {
      const SequenceHandle h = order_[k];
      const Entry* e = liveEntry(h);
      if (e && e->wait == Sequence::WaitKind::Sequence && !running(e->waitFor)) {
        stepEntry(h.index);
        resumed = true;
      }
    }
  }
  inRun_ = false;
  orderScratch_.clear();
  for (SequenceHandle h : order_)
    if (liveEntry(h)) orderScratch_.push_back(h);
  order_.swap(orderScratch_);
}

void SequenceScheduler::clear() {
  for (std::uint32_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].live) finish(i);
  order_.clear();
  frame_ = 0;
  time_ = 0;
}

}  // namespace host
