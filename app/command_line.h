#pragma once
// The command line of `sushi`: flags into a run configuration. A bad flag or value is a
// CommandLineError whose message names it; main() prints it and exits with code 2.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/play/player_model.h"
#include "host/engine.h"

namespace app {

class CommandLineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A balance run: seeded headless games of the built-in player, several per level, in worker processes.
struct BalanceOptions {
  int firstLevel = 1;  // --balance LEVELS: "3" or "1-10"
  int lastLevel = 1;
  int players = 0;                         // --players N: games per level
  std::filesystem::path outDir;            // --out DIR: games.jsonl goes here
  int jobs = 0;                            // --jobs N: worker processes at once; 0: one per core
  std::uint64_t frameBudget = 18000;       // --frame-budget N: frames before a game ends unfinished
  double gameSeconds = 60;                 // --game-timeout S: wall-clock seconds before a game is stopped
  bool resume = false;                     // --resume: play only the games DIR/games.jsonl lacks
};

// Largest screen side in pixels: a 4096 x 4096 frame is 64 MB per buffer, and a run keeps a few;
// 16384 x 16384 took 4.3 GB. Phones in portrait are at most some 1440 x 3200.
constexpr int kMaxScreenSide = 4096;

struct RunOptions {
  host::EngineConfig engine;
  std::optional<std::uint64_t> frames;  // --frames N: stop after N frames
  std::filesystem::path inputScript;    // --input FILE
  std::string sceneName = "Main";       // --scene NAME
  std::filesystem::path screenshot;     // --screenshot FILE: the last rendered frame as PNG
  bool systemLanguageGiven = false;     // --system-language: keep it instead of the OS locale's
  bool log = false;                     // --log
  bool logFrames = false;               // --log-frames
  std::filesystem::path exportKeywords;  // --export-keywords FILE: write the keyword template, exit
  std::filesystem::path importKeywords;  // --import-keywords FILE: check a keyword file, exit
  bool autoplay = false;                // --autoplay: the built-in player plays
  game::PlayerModel player;             // --skill and the player-model flags
  std::optional<BalanceOptions> balance;  // --balance LEVELS: a balance run instead of a game
  bool mute = false;                    // --mute: no sound this run; the saved sound option stays as it is
  // Where linked GL programs are kept between runs; runMain sets the per-user cache folder, and
  // other callers (tests) keep none unless they name one.
  std::filesystem::path programCacheDir;
  bool help = false;
  std::vector<std::string> commandLine;  // the flags as given, for a balance run's manifest
};

// What the flags of one command line have set so far (command_line.cpp).
struct FlagParse;

// One flag: everything the parser, the usage text and the README's flag table know of it. Adding
// a flag is adding one row to the table in command_line.cpp.
struct Flag {
  std::string_view name;      // "--frames"
  std::string_view argument;  // its value's name in the usage text ("N"); empty for a switch
  std::string_view help;      // one line: the usage text and the README's Meaning column
  // Applies the flag (`value` is empty for a switch); throws CommandLineError for a bad value.
  void (*apply)(FlagParse& parse, const std::string& value);
};

// Every flag, in the order the usage text lists them.
const std::vector<Flag>& flagTable();

// argv without the program name. Applies the headless defaults (1/30 s, 1080 x 1920) when
// --headless is given without --dt or --screen.
RunOptions parseCommandLine(const std::vector<std::string>& args);

// "usage: sushi [flags]" and a line per flag of flagTable().
const std::string& usageText();

}  // namespace app
