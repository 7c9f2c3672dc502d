#pragma once
// `sushi --balance LEVELS --players N --skill NAME --out DIR`: N seeded games per level, played by
// worker processes (balance_workers.h), as many at once as there are cores (or --jobs).
//
// A run never destroys or hides anything. Before the first game it checks the folder (an --out
// that already holds games.jsonl is refused unless --resume), the number of games (at most
// kMaxBalanceGames) and the file handles the workers need. DIR/manifest.json says how the run was
// made; DIR/games.jsonl gets one JSON line per game, by level and then seed. --resume plays only
// the games the file lacks, after checking that the manifest describes this same run, and appends
// them; once the folder holds every game, it is put back in order, so it equals one whole run.
// Ctrl-C stops the run with the summary of what finished; unfinished, crashed and timed-out games
// are named in the summary and the exit code, and none of them counts as a failure.
//
// Each game runs on an engine and scene of its own inside the worker (the engine's run state is its
// own: docs/ARCHITECTURE.md, "host::Engine"); a game that crashes takes down only its worker, whose
// game is recorded as a line of its own while a new worker takes over the rest.

#include <cstddef>
#include <cstdint>

#include "command_line.h"

namespace app {

// The most games one run may hold: a larger sweep is several runs (or shards on a cluster).
inline constexpr std::uint64_t kMaxBalanceGames = 10'000'000;

// File handles the parent keeps for itself beyond its two per worker (standard streams, the
// output file, the manifest, the signal and library handles).
inline constexpr std::uint64_t kReservedFileHandles = 32;

// Exit codes of a balance run, added together when several apply. 2 is a command line or a folder
// refused before any game ran (nothing is touched then).
enum BalanceExit : int {
  kBalanceAllEnded = 0,       // every game was cleared or failed
  kBalanceUnfinished = 4,     // some game ran out of frames (--frame-budget)
  kBalanceCrashed = 8,        // some game's worker died or the game ended in an error
  kBalanceTimedOut = 16,      // some game ran over --game-timeout
  kBalanceInterrupted = 32,   // interrupted (Ctrl-C, SIGTERM): some games were not played
};

// The whole balance run; returns its exit code (above). Throws std::system_error when a pipe or a
// process cannot be made.
int runBalance(const RunOptions& options);

}  // namespace app
