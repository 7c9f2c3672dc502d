// A second stop signal ends a run whose frame does not finish; the first waits for the frame.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "app/quit_signals.h"
#include "host/engine.h"
#include "test_support.h"

namespace {

// A frame that never ends by itself: each signal's handler wakes pause(), which waits again. It
// writes a byte to `entered` as it enters, so the test signals a process that is in its frame.
class EndlessFrame final : public host::FrameModule {
 public:
  explicit EndlessFrame(int entered) : entered_(entered) {}
  void fixedStep(host::Engine&, float) override {
    const char byte = 1;
    (void)!write(entered_, &byte, 1);
    for (;;) pause();
  }

 private:
  int entered_;
};

// The child's status once it ended, or none if it still runs after `limit`.
std::optional<int> statusWithin(pid_t child, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(child, &status, WNOHANG) == child) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::nullopt;
}

TEST(QuitSignals, SecondSignalEndsARunStuckInItsFrame) {
  for (const int second : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(second == SIGTERM ? "SIGTERM twice" : "SIGTERM, then SIGINT");
    int entered[2];
    ASSERT_EQ(pipe(entered), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(entered[0]);
      test::HeadlessEngine h;
      h.engine.addModule(std::make_unique<app::QuitSignals>());
      h.engine.addModule(std::make_unique<EndlessFrame>(entered[1]));
      h.engine.run(std::nullopt);
      _exit(0);
    }
    close(entered[1]);
    char byte = 0;
    ASSERT_EQ(read(entered[0], &byte, 1), 1) << "the child never entered its frame";
    close(entered[0]);
    kill(child, SIGTERM);
    EXPECT_FALSE(statusWithin(child, std::chrono::milliseconds(300))) << "the first signal must wait for the frame";
    kill(child, second);
    const std::optional<int> status = statusWithin(child, std::chrono::seconds(5));
    if (!status) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
      ADD_FAILURE() << "the second signal did not end the process";
      continue;
    }
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == second) << "status " << *status;
  }
}

}  // namespace
