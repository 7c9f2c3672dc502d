// The parallel runner: one step per member per frame, in array order, waits ignored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/motion/multi_coroutine.h"
#include "motion_fixture.h"

namespace {

using game::SystemFunc::Members;
using game::SystemFunc::MultiCoroutine;

// Reports "still running" after each of its first `runningSteps` steps, noting every step it takes.
host::Sequence member(std::string name, int runningSteps, std::vector<std::string>* trace) {
  for (int step = 1; step <= runningSteps; ++step) {
    trace->push_back(name + std::to_string(step));
    co_yield host::nextFrame;
  }
  trace->push_back(name + "end");
}

// Steps a runner by hand until it ends; returns what each step reported.
std::vector<bool> reports(host::Sequence runner) {
  std::vector<bool> out;
  for (int guard = 0; guard < 100; ++guard) {
    out.push_back(runner.step());
    if (!out.back()) break;
  }
  return out;
}

TEST(SystemFuncMultiCoroutine, EndsOneStepAfterTheLongestMemberFinished) {
  std::vector<std::string> trace;
  const std::vector<bool> got = reports(MultiCoroutine(Members(member("a", 2, &trace), member("b", 5, &trace))));
  EXPECT_EQ(got, (std::vector<bool>{true, true, true, true, true, true, false}));
  // Array order within a pass; each member exactly one step per pass; finished ones do nothing.
  EXPECT_EQ(trace, (std::vector<std::string>{"a1", "b1", "a2", "b2", "aend", "b3", "b4", "b5", "bend"}));
}

TEST(SystemFuncMultiCoroutine, EmptyRunnerRunsOneStepThenEnds) {
  EXPECT_EQ(reports(MultiCoroutine({})), (std::vector<bool>{true, false}));
}

TEST(SystemFuncMultiCoroutine, MemberWaitingASecondIsSteppedOnTheNextFrame) {
  motion_test::MotionFixture m(0.1f);
  std::vector<std::string> trace;
  auto waiter = [](std::vector<std::string>* out) -> host::Sequence {
    out->push_back("before");
    co_yield host::seconds(1.0f);
    out->push_back("after");
  };
  const host::SequenceHandle runner = m.owner.start(MultiCoroutine(Members(waiter(&trace))));
  EXPECT_EQ(trace, (std::vector<std::string>{"before"}));
  m.frame();
  EXPECT_EQ(trace, (std::vector<std::string>{"before", "after"}));
  EXPECT_TRUE(runner.running()) << "ends one frame after its members";
  m.frame();
  EXPECT_FALSE(runner.running());
}

TEST(SystemFuncMultiCoroutine, StoppingTheRunnerFreezesItsMembers) {
  motion_test::MotionFixture m;
  std::vector<std::string> trace;
  const host::SequenceHandle runner = m.owner.start(MultiCoroutine(Members(member("a", 5, &trace))));
  m.frame();
  m.owner.stop(runner);
  m.frame();
  m.frame();
  EXPECT_EQ(trace, (std::vector<std::string>{"a1", "a2"}));
}

}  // namespace
