#pragma once
// Runs started sequences and delayed calls in start order, once per frame after the frame updates.
// Rules (pinned by tests):
//  - a sequence's first step runs inside start(); it is not stepped again in that frame;
//  - next-frame and seconds waits resume in a later frame than the one that asked for them;
//  - a sequence waiting for another resumes in the same frame, right after the other ends;
//  - stopping destroys the routine without running it further (also when it stops itself).

#include <cstdint>
#include <string>
#include <deque>
#include <vector>

#include "host/object.h"
#include "host/sequence.h"

namespace host {

class Component;

class SequenceScheduler {
 public:
  // The running engine's scheduler: each engine owns one, for the engine's lifetime.
  static SequenceScheduler& instance();

  SequenceHandle start(Component& owner, Sequence sequence);
  void stop(SequenceHandle handle);
  void stopAllOf(ObjectId owner);
  bool running(SequenceHandle handle) const;
  void invokeLater(Component& owner, std::string name, float seconds);

  // The frame's clock, read by seconds waits. Called by the frame loop before the frame's updates.
  void beginFrame(std::uint64_t frame, double time);
  // Step 5 of the frame: resumes everything whose wait is over, in start order.
  void runDue();

  std::size_t liveCount() const { return live_; }
  // Drops every sequence and call.
  void clear();

 private:
  struct Entry {
    Sequence sequence;
    ObjectId owner;
    std::uint32_t generation = 1;
    bool live = false;
    bool stepping = false;       // inside its own step: stopping must wait until the step returns
    bool stopRequested = false;
    std::uint64_t yieldFrame = 0;
    double resumeAt = 0;
    // Delayed call instead of a sequence.
    std::string operation;
    Sequence::WaitKind wait = Sequence::WaitKind::None;
    SequenceHandle waitFor;
  };

  SequenceHandle allocate();
  // Steps once and follows up on what the step asked for (a nested start, a wait, the end).
  void stepEntry(std::uint32_t index);
  void finish(std::uint32_t index);
  void resumeWaitersOf(SequenceHandle ended);
  bool due(const Entry& e) const;
  Entry* liveEntry(SequenceHandle h);

  std::deque<Entry> entries_;  // a deque: an entry must not move while its routine runs
  std::vector<SequenceHandle> order_;  // started entries in start order; stale handles are skipped
  std::vector<SequenceHandle> orderScratch_;
  std::vector<std::uint32_t> freeList_;
  std::size_t live_ = 0;
  std::uint64_t frame_ = 0;
  double time_ = 0;
  bool inRun_ = false;
  int depth_ = 0;  // entries currently inside their step
};

}  // namespace host
