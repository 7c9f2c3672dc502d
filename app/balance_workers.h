#pragma once
// The worker processes of a balance run. Each worker is a child process that plays game after
// game, each on an engine and scene of its own, until its parent has no more to give: the parent
// hands it one game at a time and reads back one JSON line per game. The engine's run state is
// process-wide, so a game that crashes takes only its worker down: the game gets a line of its own
// and a fresh worker takes the dead one's place.
//
// A worker ends with its parent: it is killed when the parent dies (on Linux) and it stops at the
// end of its game when the parent's end of the pipe closes (everywhere), so an orphan never plays on.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "balance_game.h"

namespace app {

struct BalanceTally {
  std::size_t games = 0;     // lines handed over, whatever their result
  std::size_t crashed = 0;   // of those: the worker died, or the game ended in an error
  std::size_t timedOut = 0;  // of those: over the wall-clock limit, stopped
  std::size_t notPlayed = 0;  // games with no line: the run was interrupted first
  double wallSeconds = 0;
};

struct BalanceWorkerLimits {
  int workers = 1;            // processes at once
  double gameSeconds = 60;    // wall-clock time one game may take before it is stopped
  // Asked between games and while waiting; true stops the run: the workers are killed and the
  // games in play are left without a line.
  std::function<bool()> interrupted;
};

// Plays every game through `play` in the workers and hands each game's line, with its index in
// `games`, to `line` in the parent as the game ends (so not in order). A game whose worker dies
// gets {"level", "skill", "seed", "result": "crashed", "error"}; one whose `play` throws, "result":
// "error" with the message; one over the limit, "result": "timeout". `progress` runs in the parent
// after each line. Throws std::system_error when a pipe or a process cannot be made.
BalanceTally runBalanceJobs(const std::vector<BalanceGame>& games, const std::string& skill,
                            const BalanceWorkerLimits& limits,
                            const std::function<std::string(const BalanceGame&)>& play,
                            const std::function<void(std::size_t game, const std::string& line)>& line,
                            const std::function<void(std::size_t done)>& progress = {});

// The line of a game that has no result of its own ("crashed", "error", "timeout").
std::string balanceFailureLine(const BalanceGame& game, const std::string& skill, const char* result,
                               const std::string& error);

}  // namespace app
