#pragma once
// One game of a balance run: a headless session of the real scene, its record set to the level
// asked for, the built-in player with the run's player model and the game's seed. It ends when
// the stage is cleared, when the player has failed (it declined the continue, or the continue ran
// out), or when the frame budget is spent.

#include <cstdint>
#include <string>

#include "command_line.h"

namespace app {

struct BalanceGame {
  int level = 1;
  std::uint64_t seed = 0;
};

// The game's JSON line (no newline): "level", "skill", "seed", "result" ("cleared", "failed" or
// "unfinished"), "frames", "seconds" (game time), "required", "placed", "misses",
// "placedBeforeMiss" (pieces placed when each miss came), "tension" (the highest level reached),
// "money" (earned in this game), "continues" (taken). Throws what starting a session throws.
std::string playBalanceGame(const RunOptions& run, const BalanceGame& game);

// Loads the scene as a game would and lets it go: what only the loaded scene can tell (a --set of a
// type the scene lacks, a stage template that stageNum names and the assets lack) is an error before
// the first game, not a line of every game. Throws what starting a session throws, and a
// CommandLineError for a scene the built-in player cannot play.
void checkBalanceScene(const RunOptions& run);

}  // namespace app
