#pragma once
// `sushi --balance LEVELS --players N --skill NAME --out DIR`: N seeded games per level, one
// worker process per game, as many at once as there are cores (or --jobs). A game that crashes
// takes only its own process down: it is recorded as a line of its own and the others go on. (The
// engine's run state is its own, so games could as well share a process, one engine per game on
// any thread: docs/ARCHITECTURE.md, "host::Engine".) One JSON line per game goes to DIR/games.jsonl as it
// ends (so in no fixed order); a progress bar goes to stderr when it is a terminal.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "balance_game.h"
#include "command_line.h"

namespace app {

struct BalanceJob {
  BalanceGame game;
  std::string skill;
};

struct BalanceTally {
  std::size_t games = 0;
  std::size_t broken = 0;  // games that crashed or ended in an error
  double wallSeconds = 0;
};

// Runs `play` for each job in a child process of its own, at most `workers` at once, and hands
// each game's line to `line` in the parent as the child ends. A child that dies or returns no
// line gives {"level", "skill", "seed", "result": "crashed", "error"} instead; one whose `play`
// throws gives "result": "error" with the message. `progress` runs in the parent after each game.
BalanceTally runBalanceJobs(const std::vector<BalanceJob>& jobs, int workers,
                            const std::function<std::string(const BalanceJob&)>& play,
                            const std::function<void(const std::string&)>& line,
                            const std::function<void(std::size_t done)>& progress = {});

// The whole balance run; returns the exit code: 0 every game ran, 1 some game crashed or ended in
// an error (its line says which), 2 the output folder cannot be written.
int runBalance(const RunOptions& options);

}  // namespace app
