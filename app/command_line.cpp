#include "command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace app {
namespace {

template <class T>
T number(const std::string& flag, const std::string& text) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size())
    throw CommandLineError(flag + ": \"" + text + "\" is not a valid number");
  return value;
}

host::PlatformKind platformKind(const std::string& text) {
  if (text == "desktop") return host::PlatformKind::Desktop;
  if (text == "android") return host::PlatformKind::Android;
  if (text == "iphone") return host::PlatformKind::IPhone;
  throw CommandLineError("--platform: \"" + text + "\" is not one of desktop, android, iphone");
}

host::FieldOverride fieldOverride(const std::string& text) {
  const auto eq = text.find('=');
  const auto dot = text.find('.');
  if (eq == std::string::npos || dot == std::string::npos || dot == 0 || dot + 1 >= eq)
    throw CommandLineError("--set: \"" + text + "\" is not of the form Type.field=value");
  return host::FieldOverride{text.substr(0, dot), text.substr(dot + 1, eq - dot - 1), text.substr(eq + 1)};
}

BalanceOptions balanceLevels(const std::string& text) {
  BalanceOptions b;
  const auto dash = text.find('-');
  try {
    b.firstLevel = number<int>("--balance", text.substr(0, dash));
    b.lastLevel = dash == std::string::npos ? b.firstLevel : number<int>("--balance", text.substr(dash + 1));
  } catch (const CommandLineError&) {
    b.firstLevel = 0;
  }
  if (b.firstLevel < 1 || b.lastLevel < b.firstLevel || b.lastLevel > 100000)
    throw CommandLineError("--balance: \"" + text + "\" is not a level or a range of levels such as 1-10");
  return b;
}

// "TOP,RIGHT,BOTTOM,LEFT" in pixels, each 0 to 16384.
host::SafeAreaInsets safeAreaInsets(const std::string& text) {
  float sides[4] = {};
  std::size_t begin = 0;
  for (int i = 0; i < 4; ++i) {
    const std::size_t end = i < 3 ? text.find(',', begin) : text.size();
    if (end == std::string::npos || (i == 3 && text.find(',', begin) != std::string::npos))
      throw CommandLineError("--safe-area: \"" + text + "\" is not of the form TOP,RIGHT,BOTTOM,LEFT");
    sides[i] = number<float>("--safe-area", text.substr(begin, end - begin));
    if (!(sides[i] >= 0 && sides[i] <= 16384)) throw CommandLineError("--safe-area: each inset must be 0 to 16384 pixels");
    begin = end + 1;
  }
  return {.top = sides[0], .right = sides[1], .bottom = sides[2], .left = sides[3]};
}

float seconds(const std::string& flag, const std::string& text, float low, float high) {
  const float s = number<float>(flag, text);
  if (!(s >= low && s <= high)) {
    char range[64];
    std::snprintf(range, sizeof range, "%g to %g seconds", low, high);
    throw CommandLineError(flag + ": \"" + text + "\" is not within " + range);
  }
  return s;
}

// A whole number of `unit` from low to high, for the flags that count something.
int countIn(const std::string& flag, const std::string& text, int low, int high, const char* unit) {
  const int n = number<int>(flag, text);
  if (n < low || n > high)
    throw CommandLineError(flag + ": from " + std::to_string(low) + " to " + std::to_string(high) + " " + unit);
  return n;
}

std::filesystem::path fileName(const char* flag, const std::string& value) {
  if (value.empty()) throw CommandLineError(std::string(flag) + ": empty file name");
  return value;
}

}  // namespace

struct FlagParse {
  RunOptions options;
  bool dtGiven = false;
  bool screenGiven = false;
  bool headlessGiven = false;
  bool offscreenGiven = false;
  // Balance-run and player-model flags, checked together once every flag is read.
  std::optional<float> reactionMedian, reactionSpread;
  std::optional<game::ContinuePolicy> continuePolicy;
  std::optional<int> players, jobs;
  std::optional<std::uint64_t> frameBudget;
  std::filesystem::path outDir;
};

const std::vector<Flag>& flagTable() {
  static const std::vector<Flag> table = {
      {"--headless", "", "no window and no GPU; the loop runs as fast as it can with a fixed step",
       [](FlagParse& p, const std::string&) {
         p.options.engine.mode = host::RunMode::Headless;
         p.headlessGiven = true;
       }},
      {"--offscreen", "", "render with no display (software OpenGL), as fast as possible",
       [](FlagParse& p, const std::string&) {
         p.options.engine.mode = host::RunMode::Offscreen;
         p.offscreenGiven = true;
       }},
      {"--autoplay", "",
       "a built-in player: holds the pointer only when the piece will land on a board, accepts the continue",
       [](FlagParse& p, const std::string&) { p.options.autoplay = true; }},
      {"--mute", "", "no sound in this run and no audio device opened; the saved sound option is left as it is",
       [](FlagParse& p, const std::string&) { p.options.mute = true; }},
      {"--screenshot", "FILE", "write the last rendered frame as PNG when the run ends (windowed and offscreen runs)",
       [](FlagParse& p, const std::string& v) { p.options.screenshot = fileName("--screenshot", v); }},
      {"--frames", "N", "stop after N frames, exit 0",
       [](FlagParse& p, const std::string& v) { p.options.frames = number<std::uint64_t>("--frames", v); }},
      {"--dt", "S", "fixed frame time in seconds (headless default 1/30)",
       [](FlagParse& p, const std::string& v) {
         const float dt = number<float>("--dt", v);
         if (!(dt > 0) || !std::isfinite(dt)) throw CommandLineError("--dt: the frame time must be above 0 seconds");
         p.options.engine.fixedDelta = dt;
         p.dtGiven = true;
       }},
      {"--screen", "WxH", "screen size in pixels (headless default 1080x1920, windowed 540x960)",
       [](FlagParse& p, const std::string& v) {
         const auto x = v.find('x');
         if (x == std::string::npos) throw CommandLineError("--screen: \"" + v + "\" is not of the form WxH");
         host::EngineConfig& e = p.options.engine;
         e.screenWidth = number<int>("--screen", v.substr(0, x));
         e.screenHeight = number<int>("--screen", v.substr(x + 1));
         if (e.screenWidth <= 0 || e.screenHeight <= 0 || e.screenWidth > 16384 || e.screenHeight > 16384)
           throw CommandLineError("--screen: width and height must be 1 to 16384 pixels");
         p.screenGiven = true;
       }},
      {"--safe-area", "T,R,B,L",
       "insets of the screen's safe area in pixels (top, right, bottom, left): the HUD and the controls keep inside",
       [](FlagParse& p, const std::string& v) { p.options.engine.safeArea = safeAreaInsets(v); }},
      {"--seed", "N", "seed of the game's random source; same seed + same input = the same run",
       [](FlagParse& p, const std::string& v) { p.options.engine.seed = number<std::uint64_t>("--seed", v); }},
      {"--data-dir", "DIR",
       "folder of the preferences store prefs.sqlite3 and analytics.jsonl (default: the per-user preference folder)",
       [](FlagParse& p, const std::string& v) {
         if (v.empty()) throw CommandLineError("--data-dir: empty folder name");
         p.options.engine.dataDir = v;
       }},
      {"--input", "FILE",
       "replay a pointer script (FRAME down X Y, move X Y, up, down @Path, key back, focus 0/1)",
       [](FlagParse& p, const std::string& v) { p.options.inputScript = v; }},
      {"--log", "", "log output on for this run", [](FlagParse& p, const std::string&) { p.options.log = true; }},
      {"--log-frames", "", "log output on, each line starting with the frame number and a tab",
       [](FlagParse& p, const std::string&) {
         p.options.log = true;
         p.options.logFrames = true;
       }},
      {"--set", "Type.field=value",
       "override a designer-set field of the scene, e.g. GameSetting.Test.logWindow=true",
       [](FlagParse& p, const std::string& v) { p.options.engine.overrides.push_back(fieldOverride(v)); }},
      {"--platform", "KIND",
       "the platform kind the game sees: desktop, android or iphone; phone kinds use the simulated SDK adapters",
       [](FlagParse& p, const std::string& v) { p.options.engine.platform = platformKind(v); }},
      {"--system-language", "NAME",
       "the system language the game sees (Japanese, English, Korean, ChineseSimplified, ChineseTraditional, "
       "Spanish, Portuguese, French, ...)",
       [](FlagParse& p, const std::string& v) {
         p.options.engine.systemLanguage = v;
         p.options.systemLanguageGiven = true;
       }},
      {"--scene", "NAME", "the scene file under assets/Scenes/ (default Main; Gallery shows the motion library)",
       [](FlagParse& p, const std::string& v) {
         if (v.empty() || v.find("..") != std::string::npos || v.find('/') != std::string::npos)
           throw CommandLineError("--scene: \"" + v + "\" is not a scene name under assets/Scenes/");
         p.options.sceneName = v;
       }},
      {"--export-keywords", "FILE", "write the keyword-table template of the scene's texts and exit",
       [](FlagParse& p, const std::string& v) { p.options.exportKeywords = fileName("--export-keywords", v); }},
      {"--import-keywords", "FILE",
       "check a keyword table against the scene's texts (missing keys, unused rows, duplicates) and exit",
       [](FlagParse& p, const std::string& v) { p.options.importKeywords = fileName("--import-keywords", v); }},
      {"--skill", "NAME",
       "the built-in player's limits: perfect (default), or the human-like novice, casual, expert (see \"Balance runs\")",
       [](FlagParse& p, const std::string& v) {
         const auto model = game::playerModelNamed(v);
         if (!model) throw CommandLineError("--skill: \"" + v + "\" is not one of " + game::kSkillNames);
         p.options.player = *model;
       }},
      {"--reaction-median", "S", "a human-like player's median reaction time, seconds",
       [](FlagParse& p, const std::string& v) { p.reactionMedian = seconds("--reaction-median", v, 0.01f, 5.0f); }},
      {"--reaction-spread", "S", "the spread of a human-like player's reaction times (sigma of their logarithm)",
       [](FlagParse& p, const std::string& v) { p.reactionSpread = seconds("--reaction-spread", v, 0.0f, 3.0f); }},
      {"--continue", "POLICY",
       "whether the built-in player takes the continue: always, once (per stage) or never (default always for "
       "perfect, once for the others)",
       [](FlagParse& p, const std::string& v) {
         p.continuePolicy = game::continuePolicyNamed(v);
         if (!p.continuePolicy) throw CommandLineError("--continue: \"" + v + "\" is not one of always, once, never");
       }},
      {"--balance", "LEVELS", "a balance run instead of a game: seeded headless games per level (3 or 1-10) into --out",
       [](FlagParse& p, const std::string& v) { p.options.balance = balanceLevels(v); }},
      {"--players", "N", "games per level of a balance run",
       [](FlagParse& p, const std::string& v) { p.players = countIn("--players", v, 1, 1000000, "games per level"); }},
      {"--out", "DIR", "folder of the balance run's games.jsonl",
       [](FlagParse& p, const std::string& v) {
         if (v.empty()) throw CommandLineError("--out: empty folder name");
         p.outDir = v;
       }},
      {"--jobs", "N", "worker processes of a balance run (default: one per core)",
       [](FlagParse& p, const std::string& v) { p.jobs = countIn("--jobs", v, 1, 1024, "worker processes"); }},
      {"--frame-budget", "N", "frames before a balance game ends unfinished (default 18000)",
       [](FlagParse& p, const std::string& v) {
         p.frameBudget = number<std::uint64_t>("--frame-budget", v);
         if (*p.frameBudget == 0) throw CommandLineError("--frame-budget: at least 1 frame");
       }},
      {"--help", "", "this text (also -h)", [](FlagParse& p, const std::string&) { p.options.help = true; }},
  };
  return table;
}

const std::string& usageText() {
  static const std::string text = [] {
    constexpr std::size_t kHelpColumn = 26;
    std::string usage = "usage: sushi [flags]\n";
    for (const Flag& flag : flagTable()) {
      std::string line = "  " + std::string(flag.name);
      if (!flag.argument.empty()) line += " " + std::string(flag.argument);
      line.resize(std::max(line.size() + 2, kHelpColumn), ' ');
      usage += line + std::string(flag.help) + "\n";
    }
    return usage;
  }();
  return text;
}

RunOptions parseCommandLine(const std::vector<std::string>& args) {
  FlagParse parse;
  RunOptions& o = parse.options;
  o.engine.mode = host::RunMode::Windowed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& given = args[i];
    const std::string_view name = given == "-h" ? "--help" : std::string_view(given);
    const auto flag = std::find_if(flagTable().begin(), flagTable().end(), [&](const Flag& f) { return f.name == name; });
    if (flag == flagTable().end()) throw CommandLineError("unknown flag \"" + given + "\"");
    if (flag->argument.empty()) {
      flag->apply(parse, {});
      continue;
    }
    if (i + 1 >= args.size()) throw CommandLineError(given + ": missing value");
    flag->apply(parse, args[++i]);
  }
  if (parse.headlessGiven && parse.offscreenGiven)
    throw CommandLineError("--headless and --offscreen cannot be combined");
  if (parse.headlessGiven && !o.screenshot.empty())
    throw CommandLineError("--screenshot: a headless run renders nothing; use --offscreen");
  if (!o.exportKeywords.empty() && !o.importKeywords.empty())
    throw CommandLineError("--export-keywords and --import-keywords: one keyword operation per run");
  if (o.balance) {
    if (!parse.players || parse.outDir.empty()) throw CommandLineError("--balance: needs --players N and --out DIR");
    if (o.engine.mode == host::RunMode::Offscreen || !o.inputScript.empty() || !o.screenshot.empty())
      throw CommandLineError("--balance: its games run headless with the built-in player; drop --offscreen, --input and --screenshot");
    o.balance->players = *parse.players;
    o.balance->outDir = parse.outDir;
    o.balance->jobs = parse.jobs.value_or(0);
    o.balance->frameBudget = parse.frameBudget.value_or(o.balance->frameBudget);
    o.engine.mode = host::RunMode::Headless;
  } else if (parse.players || parse.jobs || parse.frameBudget || !parse.outDir.empty()) {
    throw CommandLineError("--players, --out, --jobs and --frame-budget: only with --balance");
  }
  const bool playerGiven =
      o.player.skill != "perfect" || parse.reactionMedian || parse.reactionSpread || parse.continuePolicy;
  if (playerGiven && !o.autoplay && !o.balance)
    throw CommandLineError("--skill, --reaction-median, --reaction-spread, --continue: only with --autoplay or --balance");
  if (o.player.perfect && (parse.reactionMedian || parse.reactionSpread))
    throw CommandLineError("--reaction-median, --reaction-spread: the perfect player has none; choose --skill novice, casual or expert");
  o.player.reactionMedian = parse.reactionMedian.value_or(o.player.reactionMedian);
  o.player.reactionSpread = parse.reactionSpread.value_or(o.player.reactionSpread);
  o.player.continuePolicy = parse.continuePolicy.value_or(o.player.continuePolicy);
  if (o.engine.mode == host::RunMode::Headless) {
    if (!parse.dtGiven) o.engine.fixedDelta = 1.0f / 30.0f;
    if (!parse.screenGiven) o.engine.screenWidth = 1080, o.engine.screenHeight = 1920;
  } else {
    if (!parse.dtGiven) o.engine.fixedDelta.reset();
    if (!parse.screenGiven) o.engine.screenWidth = 540, o.engine.screenHeight = 960;
  }
  return o;
}

}  // namespace app
