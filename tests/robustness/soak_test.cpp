// Long autoplay runs of the real game scene in this process: the node count is the same at the
// start of every play, and the heap in use does not grow from play to play. Frame counts come
// from SUSHI_SOAK_FRAMES (default: 200,000 optimised, 20,000 under the sanitizers, which CI runs
// too; the README gives the long sanitizer run). Also: extreme frame times and time scales leave
// every position finite and every frame returns.
#include <gtest/gtest.h>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime's allocator interface (g++ ships the library, not the header).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/session.h"
#include "game/flow/master_data.h"
#include "host/node.h"
#include "host/resources.h"
#include "host/scene.h"
#include "test_support.h"

namespace {

using game::MasterData;

// Bytes the program's allocator has handed out and not had back. Under AddressSanitizer its own
// allocator counts them; freed blocks waiting in its quarantine are not included either way.
std::size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// The default keeps each build's run near a minute: about 0.16 ms a frame optimised, 3 ms under
// the sanitizers.
std::uint64_t soakFrames() {
  const char* text = std::getenv("SUSHI_SOAK_FRAMES");
  if (text && *text) return std::strtoull(text, nullptr, 10);
#if defined(__SANITIZE_ADDRESS__)
  return 20000;
#else
  return 200000;
#endif
}

// A run of the game as `sushi --headless --autoplay` would start it, without a log (the capture
// would grow with the run), its record in a temporary folder.
class AutoplayRun {
 public:
  explicit AutoplayRun(std::vector<std::string> more = {}) {
    MasterData::ResetToDefaults();
    std::vector<std::string> args = {"--headless", "--autoplay", "--seed", "3", "--data-dir", data_.path().string()};
    args.insert(args.end(), more.begin(), more.end());
    session_ = std::make_unique<app::Session>(app::parseCommandLine(args));
  }
  ~AutoplayRun() {
    session_.reset();
    MasterData::ResetToDefaults();
  }
  host::Engine& engine() { return session_->engine(); }

 private:
  test::TempDir data_;
  std::unique_ptr<app::Session> session_;
};

// A sushi piece is a node tagged "Sushi" with one to four parts below it, depending on its kind;
// the one in the chef's hand carries over into the next play, so the scene's total node count at
// a play's start depends on which kind is held. Everything else must be the same at every start.
struct NodeCensus {
  std::size_t pieces = 0;         // nodes tagged "Sushi"
  std::size_t outsidePieces = 0;  // nodes neither tagged "Sushi" nor below one
};

NodeCensus countNodes(const host::Scene& scene) {
  NodeCensus census;
  for (const host::Node* node : scene.allNodes()) {
    if (node->tag() == "Sushi") ++census.pieces;
    bool inPiece = false;
    for (const host::Node* n = node; n != nullptr && !inPiece; n = n->parent()) inPiece = n->tag() == "Sushi";
    if (!inPiece) ++census.outsidePieces;
  }
  return census;
}

struct PlayStart {
  std::uint64_t frame;
  std::size_t nodes;   // outside the pieces
  std::size_t pieces;  // the templates' prototypes and the one in hand
  std::size_t heapBytes;
};

TEST(Soak, NodeCountAndHeapReturnToTheSameValueAtEveryPlay) {
  const std::uint64_t frames = soakFrames();
  // One stage template for every level: the shipped levels differ in their boards, so the node
  // count at a play's start is comparable only when every play builds the same stage.
  AutoplayRun run({"--set", "MasterData.stageNum=1"});
  // The clear screen swaps in one of three background pictures at random, each decoded and cached
  // on first use (half a megabyte apiece): load them now so the heap only shows real growth.
  for (int n = 1; n <= 3; ++n)
    ASSERT_TRUE(run.engine().resources().loadSprite("Image/background" + std::to_string(n))) << n;
  std::vector<PlayStart> starts;
  std::int32_t playNum = MasterData::PlayerClass::playNum;
  for (std::uint64_t f = 0; f < frames; ++f) {
    run.engine().runFrame();
    // playNum goes up on the first frame of each play, right after the play's save.
    if (MasterData::PlayerClass::playNum != playNum) {
      playNum = MasterData::PlayerClass::playNum;
      const NodeCensus census = countNodes(run.engine().scene());
      starts.push_back({f, census.outsidePieces, census.pieces, heapInUse()});

    }
  }
  ASSERT_GE(starts.size(), 6u) << "too few plays in " << frames << " frames to compare";
  // The first play builds what later plays reuse (templates parsed, pools filled): nodes are
  // compared from the second play on; the heap, which takes a few plays to reach its working size,
  // from the fourth play on.
  const PlayStart& reference = starts[1];
  const PlayStart& settled = starts[3];
  std::size_t peakHeap = settled.heapBytes;
  for (std::size_t i = 1; i < starts.size(); ++i) {
    EXPECT_EQ(starts[i].nodes, reference.nodes) << "play " << i << " at frame " << starts[i].frame;
    EXPECT_EQ(starts[i].pieces, reference.pieces) << "play " << i << " at frame " << starts[i].frame;
    if (i >= 3) peakHeap = std::max(peakHeap, starts[i].heapBytes);
  }
  // Allocations that live within a play (a stage's pieces, texts) come and go by a few KiB; a leak
  // of even one small object per frame would add megabytes over the run.
  constexpr std::size_t kSlackBytes = 256 * 1024;
  EXPECT_LE(peakHeap, settled.heapBytes + kSlackBytes)
      << "heap at play 3: " << settled.heapBytes << " bytes, peak after it: " << peakHeap;
  std::printf("soak: %llu frames, %zu plays, level %d, %zu nodes at every play, heap %zu at play 3, %zu at the last, peak %zu bytes\n",
              static_cast<unsigned long long>(frames), starts.size(), MasterData::PlayerClass::level,
              reference.nodes, settled.heapBytes, starts.back().heapBytes, peakHeap);
}

struct TimeCase {
  std::string name;
  std::vector<std::string> flags;
};

class ExtremeTime : public ::testing::TestWithParam<TimeCase> {};

// Every node's world position stays a finite number, and the game goes on from screen to screen
// (no frame runs away: each one returns, whatever the step).
TEST_P(ExtremeTime, PositionsStayFiniteAndFramesReturn) {
  AutoplayRun run(GetParam().flags);
  constexpr int kFrames = 1500;
  for (int f = 0; f < kFrames; ++f) {
    run.engine().runFrame();
    for (host::Node* node : run.engine().scene().allNodes()) {
      const host::Vec3 p = node->position();
      ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
          << node->name() << " at frame " << f << ": " << p.x << ", " << p.y << ", " << p.z;
    }
  }
  EXPECT_EQ(run.engine().clock().frameCount(), static_cast<std::uint64_t>(kFrames));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtremeTime,
    ::testing::Values(TimeCase{"HugeFrameTime", {"--dt", "100000"}},
                      TimeCase{"TimeScaleZero", {"--set", "GameSetting.Test.speedChange=true", "--set",
                                                 "GameSetting.Test.gameSpeed=0"}},
                      TimeCase{"TimeScaleHundred", {"--set", "GameSetting.Test.speedChange=true", "--set",
                                                    "GameSetting.Test.gameSpeed=100"}},
                      TimeCase{"HugeFrameTimeAtTimeScaleHundred",
                               {"--dt", "1000", "--set", "GameSetting.Test.speedChange=true", "--set",
                                "GameSetting.Test.gameSpeed=100"}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
