// Sequence rules: first step inside start, later steps in later frames, waits, stops, hand stepping.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "host/component.h"
#include "host/engine.h"
#include "host/random.h"
#include "host/sequence_scheduler.h"
#include "test_support.h"

namespace {

class Owner final : public host::Component {
 public:
  std::string_view typeName() const override { return "Owner"; }
};

struct SequenceTest : ::testing::Test {
  test::HeadlessEngine h{0.1f};
  Owner& owner = h.engine.scene().createNode("Owner").addComponent<Owner>();
  std::vector<std::string> trace;
  std::uint64_t frame() { return h.engine.clock().frameCount(); }
  void note(const std::string& what) { trace.push_back(what + "@" + std::to_string(frame())); }
};

TEST_F(SequenceTest, FirstStepRunsInsideStartAndTheNextInALaterFrame) {
  auto seq = [this]() -> host::Sequence {
    note("a");
    co_yield host::nextFrame;
    note("b");
  };
  h.engine.runFrame();  // frame 1
  const host::SequenceHandle handle = owner.start(seq());
  EXPECT_EQ(trace, (std::vector<std::string>{"a@1"}));
  EXPECT_TRUE(handle.running());
  h.engine.runFrame();
  EXPECT_EQ(trace, (std::vector<std::string>{"a@1", "b@2"}));
  EXPECT_FALSE(handle.running());
}

TEST_F(SequenceTest, SequenceStartedDuringStepFiveWaitsForTheNextFrame) {
  auto inner = [this]() -> host::Sequence {
    note("inner1");
    co_yield host::nextFrame;
    note("inner2");
  };
  auto outer = [this, inner]() -> host::Sequence {
    co_yield host::nextFrame;
    owner.start(inner());  // started in step 5 of frame 1
    note("outer");
  };
  owner.start(outer());
  h.engine.runFrame();
  EXPECT_EQ(trace, (std::vector<std::string>{"inner1@1", "outer@1"}));
  h.engine.runFrame();
  EXPECT_EQ(trace.back(), "inner2@2");
}

struct SecondsCase {
  float timeScale;
  float wait;
  int framesUntilResume;  // at 0.1 s of real time per frame; -1: never within 50 frames
};

class SecondsWait : public SequenceTest, public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(SecondsWait, CountsScaledGameTime) {
  const SecondsCase c = GetParam();
  h.engine.clock().setTimeScale(c.timeScale);
  bool resumed = false;
  auto seq = [&, wait = c.wait]() -> host::Sequence {
    co_yield host::seconds(wait);
    resumed = true;
  };
  owner.start(seq());
  int frames = 0;
  while (!resumed && frames < 50) {
    h.engine.runFrame();
    ++frames;
  }
  EXPECT_EQ(resumed ? frames : -1, c.framesUntilResume);
}

INSTANTIATE_TEST_SUITE_P(Scales, SecondsWait,
                         ::testing::Values(SecondsCase{1, 1.0f, 10}, SecondsCase{2, 1.0f, 5},
                                           SecondsCase{0, 0.5f, -1}, SecondsCase{1, 0, 1},
                                           SecondsCase{0.5f, 0.3f, 6}));

TEST_F(SequenceTest, FiftySmallStepsMakeASecond) {
  h.engine.clock().setTimeScale(0.2f);  // 0.1 s * 0.2 = 0.02 s per frame: float sum falls a hair short of 1
  bool resumed = false;
  auto seq = [&]() -> host::Sequence {
    co_yield host::seconds(1.0f);
    resumed = true;
  };
  owner.start(seq());
  for (int i = 0; i < 49; ++i) h.engine.runFrame();
  EXPECT_FALSE(resumed);
  h.engine.runFrame();
  EXPECT_TRUE(resumed);
}

TEST_F(SequenceTest, WaiterResumesInTheFrameItsSequenceEnds) {
  // Coroutine lambdas must outlive their sequences: they are named locals here.
  auto worker = [this]() -> host::Sequence {
    co_yield host::nextFrame;
    co_yield host::nextFrame;
    note("worker done");
  };
  auto waiter = [&, this]() -> host::Sequence {
    const host::SequenceHandle w = owner.start(worker());
    co_yield w;  // the waiter precedes the worker in start order
    note("waiter");
  };
  owner.start(waiter());
  h.engine.runFrame();
  h.engine.runFrame();
  EXPECT_EQ(trace, (std::vector<std::string>{"worker done@2", "waiter@2"}));
}

TEST_F(SequenceTest, NestedSequenceRunsOnTheSameOwnerAndResumesItsParent) {
  auto child = [this]() -> host::Sequence {
    note("child");
    co_yield host::nextFrame;
    note("child end");
  };
  auto parent = [&, this]() -> host::Sequence {
    co_yield child();
    note("parent");
  };
  owner.start(parent());
  EXPECT_EQ(trace, (std::vector<std::string>{"child@0"}));
  h.engine.runFrame();
  EXPECT_EQ(trace, (std::vector<std::string>{"child@0", "child end@1", "parent@1"}));
}

TEST_F(SequenceTest, WaitingForAnEndedSequenceDoesNotSuspend) {
  auto instant = []() -> host::Sequence { co_return; };
  auto parent = [&, this]() -> host::Sequence {
    co_yield owner.start(instant());
    note("went on");
    co_yield instant();
    note("again");
  };
  owner.start(parent());
  EXPECT_EQ(trace, (std::vector<std::string>{"went on@0", "again@0"}));
}

TEST_F(SequenceTest, StoppedSequencePutsNothingBackAndWaitersGoOn) {
  int value = 0;
  auto counter = [&]() -> host::Sequence {
    for (;;) {
      ++value;
      co_yield host::nextFrame;
    }
  };
  const host::SequenceHandle c = owner.start(counter());
  auto waiter = [&, this]() -> host::Sequence {
    co_yield c;
    note("waiter");
  };
  owner.start(waiter());
  h.engine.runFrame();
  EXPECT_EQ(value, 2);
  owner.stop(c);
  EXPECT_FALSE(c.running());
  h.engine.runFrame();
  h.engine.runFrame();
  EXPECT_EQ(value, 2);
  EXPECT_EQ(trace, (std::vector<std::string>{"waiter@2"}));
}

TEST_F(SequenceTest, ASequenceCanStopItself) {
  host::SequenceHandle self;
  int after = 0;
  auto seq = [&]() -> host::Sequence {
    co_yield host::nextFrame;
    owner.stop(self);
    ++after;  // the step finishes; the routine is not resumed again
    co_yield host::nextFrame;
    ++after;
  };
  self = owner.start(seq());
  for (int i = 0; i < 3; ++i) h.engine.runFrame();
  EXPECT_EQ(after, 1);
  EXPECT_FALSE(self.running());
}

TEST_F(SequenceTest, DestroyingTheOwnerStopsItsSequences) {
  int steps = 0;
  auto seq = [&]() -> host::Sequence {
    for (;;) {
      ++steps;
      co_yield host::nextFrame;
    }
  };
  const host::SequenceHandle handle = owner.start(seq());
  h.engine.runFrame();
  h.engine.scene().destroy(owner.node());
  h.engine.runFrame();  // still runs in this frame: destruction is at step 7
  const int atDestruction = steps;
  h.engine.runFrame();
  EXPECT_EQ(steps, atDestruction);
  EXPECT_FALSE(handle.running());
}

TEST_F(SequenceTest, StopAllStopsEverySequenceOfTheOwner) {
  int steps = 0;
  auto seq = [&]() -> host::Sequence {
    for (;;) {
      ++steps;
      co_yield host::nextFrame;
    }
  };
  owner.start(seq());
  owner.start(seq());
  owner.stopAll();
  h.engine.runFrame();
  EXPECT_EQ(steps, 2);
}

TEST(SequenceHandStepping, IgnoresWaitsAndReportsWhetherItRuns) {
  int steps = 0;
  auto seq = [&]() -> host::Sequence {
    ++steps;
    co_yield host::seconds(100);
    ++steps;
    co_yield host::nextFrame;
    ++steps;
  };
  host::Sequence s = seq();
  EXPECT_EQ(steps, 0);  // nothing runs until the first step
  EXPECT_TRUE(s.step());
  EXPECT_TRUE(s.step());
  EXPECT_FALSE(s.step());
  EXPECT_FALSE(s.step());  // a finished sequence does nothing and says so again
  EXPECT_EQ(steps, 3);
}

TEST_F(SequenceTest, DelayedCallRunsTheNamedOperationAfterScaledSeconds) {
  int calls = 0;
  owner.exposeOperation("Retry", [&](std::string_view) { ++calls; });
  owner.invokeLater("Retry", 0.3f);
  h.engine.runFrame();
  h.engine.runFrame();
  EXPECT_EQ(calls, 0);
  h.engine.runFrame();
  EXPECT_EQ(calls, 1);
  h.engine.runFrame();
  EXPECT_EQ(calls, 1);
}

TEST_F(SequenceTest, ThousandSequencesKeepStartOrder) {
  std::vector<int> order;
  auto seq = [&](int i) -> host::Sequence {
    co_yield host::nextFrame;
    order.push_back(i);
  };
  for (int i = 0; i < 1000; ++i) owner.start(seq(i));
  h.engine.runFrame();
  ASSERT_EQ(order.size(), 1000u);
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
  EXPECT_EQ(host::SequenceScheduler::instance().liveCount(), 0u);
}

// What one run does with its sequences and random source: each of 200 sequences waits a random
// time, then notes the frame and a fresh draw.
std::vector<std::string> seededRun(std::uint64_t seed) {
  test::TempDir assets;
  host::EngineConfig config = test::HeadlessEngine::config(0.05f, assets.path());
  config.seed = seed;
  host::Engine engine(config);
  Owner& owner = engine.scene().createNode("Owner").addComponent<Owner>();
  std::vector<std::string> trace;
  auto seq = [&](int i) -> host::Sequence {
    co_yield host::seconds(host::Random::instance().range(0.0f, 1.0f));
    trace.push_back(std::to_string(i) + "@" + std::to_string(engine.clock().frameCount()) + ":" +
                    std::to_string(host::Random::instance().range(0, 1000)));
  };
  for (int i = 0; i < 200; ++i) owner.start(seq(i));
  for (int frame = 0; frame < 30; ++frame) engine.runFrame();
  EXPECT_EQ(host::SequenceScheduler::instance().liveCount(), 0u);
  return trace;
}

// Each engine owns its run's state: two engines running at once on two threads see exactly what
// each sees alone.
TEST(SequenceEngines, EnginesOnTwoThreadsShareNoRunState) {
  const std::vector<std::string> alone1 = seededRun(1), alone2 = seededRun(2);
  ASSERT_EQ(alone1.size(), 200u);
  ASSERT_NE(alone1, alone2);
  for (int round = 0; round < 5; ++round) {
    std::vector<std::string> together1, together2;
    std::thread first([&] { together1 = seededRun(1); });
    std::thread second([&] { together2 = seededRun(2); });
    first.join();
    second.join();
    EXPECT_EQ(together1, alone1);
    EXPECT_EQ(together2, alone2);
  }
}

}  // namespace
