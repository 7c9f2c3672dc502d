#include "command_line.h"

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

float seconds(const std::string& flag, const std::string& text, float low, float high) {
  const float s = number<float>(flag, text);
  if (!(s >= low && s <= high)) {
    char range[64];
    std::snprintf(range, sizeof range, "%g to %g seconds", low, high);
    throw CommandLineError(flag + ": \"" + text + "\" is not within " + range);
  }
  return s;
}

}  // namespace

const char* usageText() {
  return "usage: sushi [flags]\n"
         "  --headless              no window and no GPU; fixed step, as fast as possible\n"
         "  --offscreen             render without a display (software OpenGL), as fast as possible\n"
         "  --autoplay              a built-in player plays the game\n"
         "  --mute                  no sound in this run (the saved sound option is kept)\n"
         "  --screenshot FILE       write the last rendered frame as PNG when the run ends\n"
         "  --frames N              stop after N frames\n"
         "  --dt S                  fixed frame time in seconds (headless default 1/30)\n"
         "  --screen WxH            screen size in pixels (headless default 1080x1920)\n"
         "  --seed N                seed of the game's random source\n"
         "  --data-dir DIR          folder of prefs.sqlite3 and other saved files\n"
         "  --input FILE            replay a pointer script\n"
         "  --log                   log output on\n"
         "  --log-frames            log output on, each line prefixed by its frame number\n"
         "  --set Type.field=value  override a designer-set field of the scene\n"
         "  --platform KIND         desktop, android or iphone\n"
         "  --system-language NAME  the system language the game sees (Japanese, English, ...)\n"
         "  --scene NAME            scene file under assets/Scenes/ (default Main)\n"
         "  --export-keywords FILE  write a keyword table template of the scene's text keys, exit\n"
         "  --import-keywords FILE  check a keyword table against the scene's text keys, exit\n"
         "  --balance LEVELS        balance run: seeded headless games per level (3 or 1-10) into --out\n"
         "  --players N             games per level of a balance run\n"
         "  --out DIR               folder of the balance run's games.jsonl\n"
         "  --jobs N                worker processes of a balance run (default: one per core)\n"
         "  --frame-budget N        frames before a balance game ends unfinished (default 18000)\n"
         "  --skill NAME            the built-in player: novice, casual, expert or perfect (default)\n"
         "  --reaction-median S     a human player's median reaction time, seconds\n"
         "  --reaction-spread S     the spread of its logarithm (log-normal sigma)\n"
         "  --continue POLICY       always, once (per stage) or never take the continue\n"
         "  --help                  this text\n";
}

RunOptions parseCommandLine(const std::vector<std::string>& args) {
  RunOptions o;
  bool dtGiven = false, screenGiven = false, headlessGiven = false, offscreenGiven = false;
  std::optional<float> reactionMedian, reactionSpread;
  std::optional<game::ContinuePolicy> continuePolicy;
  std::optional<int> players, jobs;
  std::optional<std::uint64_t> frameBudget;
  std::filesystem::path outDir;
  o.engine.mode = host::RunMode::Windowed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw CommandLineError(flag + ": missing value");
      return args[++i];
    };
    if (flag == "--headless") {
      o.engine.mode = host::RunMode::Headless;
      headlessGiven = true;
    } else if (flag == "--offscreen") {
      o.engine.mode = host::RunMode::Offscreen;
      offscreenGiven = true;
    } else if (flag == "--autoplay") {
      o.autoplay = true;
    } else if (flag == "--mute") {
      o.mute = true;
    } else if (flag == "--screenshot") {
      o.screenshot = value();
      if (o.screenshot.empty()) throw CommandLineError("--screenshot: empty file name");
    } else if (flag == "--frames") {
      o.frames = number<std::uint64_t>(flag, value());
    } else if (flag == "--dt") {
      const float dt = number<float>(flag, value());
      if (!(dt > 0) || !std::isfinite(dt)) throw CommandLineError("--dt: the frame time must be above 0 seconds");
      o.engine.fixedDelta = dt;
      dtGiven = true;
    } else if (flag == "--screen") {
      const std::string& text = value();
      const auto x = text.find('x');
      if (x == std::string::npos) throw CommandLineError("--screen: \"" + text + "\" is not of the form WxH");
      o.engine.screenWidth = number<int>(flag, text.substr(0, x));
      o.engine.screenHeight = number<int>(flag, text.substr(x + 1));
      if (o.engine.screenWidth <= 0 || o.engine.screenHeight <= 0 || o.engine.screenWidth > 16384 ||
          o.engine.screenHeight > 16384)
        throw CommandLineError("--screen: width and height must be 1 to 16384 pixels");
      screenGiven = true;
    } else if (flag == "--seed") {
      o.engine.seed = number<std::uint64_t>(flag, value());
    } else if (flag == "--data-dir") {
      o.engine.dataDir = value();
      if (o.engine.dataDir.empty()) throw CommandLineError("--data-dir: empty folder name");
    } else if (flag == "--input") {
      o.inputScript = value();
    } else if (flag == "--log") {
      o.log = true;
    } else if (flag == "--log-frames") {
      o.log = true;
      o.logFrames = true;
    } else if (flag == "--set") {
      o.engine.overrides.push_back(fieldOverride(value()));
    } else if (flag == "--platform") {
      o.engine.platform = platformKind(value());
    } else if (flag == "--system-language") {
      o.engine.systemLanguage = value();
      o.systemLanguageGiven = true;
    } else if (flag == "--scene") {
      o.sceneName = value();
      if (o.sceneName.empty() || o.sceneName.find("..") != std::string::npos || o.sceneName.find('/') != std::string::npos)
        throw CommandLineError("--scene: \"" + o.sceneName + "\" is not a scene name under assets/Scenes/");
    } else if (flag == "--export-keywords") {
      o.exportKeywords = value();
      if (o.exportKeywords.empty()) throw CommandLineError("--export-keywords: empty file name");
    } else if (flag == "--import-keywords") {
      o.importKeywords = value();
      if (o.importKeywords.empty()) throw CommandLineError("--import-keywords: empty file name");
    } else if (flag == "--balance") {
      o.balance = balanceLevels(value());
    } else if (flag == "--players") {
      players = number<int>(flag, value());
      if (*players < 1 || *players > 1000000) throw CommandLineError("--players: from 1 to 1000000 games per level");
    } else if (flag == "--out") {
      outDir = value();
      if (outDir.empty()) throw CommandLineError("--out: empty folder name");
    } else if (flag == "--jobs") {
      jobs = number<int>(flag, value());
      if (*jobs < 1 || *jobs > 1024) throw CommandLineError("--jobs: from 1 to 1024 worker processes");
    } else if (flag == "--frame-budget") {
      frameBudget = number<std::uint64_t>(flag, value());
      if (*frameBudget == 0) throw CommandLineError("--frame-budget: at least 1 frame");
    } else if (flag == "--skill") {
      const std::string& name = value();
      const auto model = game::playerModelNamed(name);
      if (!model) throw CommandLineError("--skill: \"" + name + "\" is not one of " + game::kSkillNames);
      o.player = *model;
    } else if (flag == "--reaction-median") {
      reactionMedian = seconds(flag, value(), 0.01f, 5.0f);
    } else if (flag == "--reaction-spread") {
      reactionSpread = seconds(flag, value(), 0.0f, 3.0f);
    } else if (flag == "--continue") {
      const std::string& word = value();
      continuePolicy = game::continuePolicyNamed(word);
      if (!continuePolicy) throw CommandLineError("--continue: \"" + word + "\" is not one of always, once, never");
    } else if (flag == "--help" || flag == "-h") {
      o.help = true;
    } else {
      throw CommandLineError("unknown flag \"" + flag + "\"");
    }
  }
  if (headlessGiven && offscreenGiven) throw CommandLineError("--headless and --offscreen cannot be combined");
  if (headlessGiven && !o.screenshot.empty())
    throw CommandLineError("--screenshot: a headless run renders nothing; use --offscreen");
  if (!o.exportKeywords.empty() && !o.importKeywords.empty())
    throw CommandLineError("--export-keywords and --import-keywords: one keyword operation per run");
  if (o.balance) {
    if (!players || outDir.empty()) throw CommandLineError("--balance: needs --players N and --out DIR");
    if (o.engine.mode == host::RunMode::Offscreen || !o.inputScript.empty() || !o.screenshot.empty())
      throw CommandLineError("--balance: its games run headless with the built-in player; drop --offscreen, --input and --screenshot");
    o.balance->players = *players;
    o.balance->outDir = outDir;
    o.balance->jobs = jobs.value_or(0);
    o.balance->frameBudget = frameBudget.value_or(o.balance->frameBudget);
    o.engine.mode = host::RunMode::Headless;
    headlessGiven = true;
  } else if (players || jobs || frameBudget || !outDir.empty()) {
    throw CommandLineError("--players, --out, --jobs and --frame-budget: only with --balance");
  }
  const bool playerGiven = o.player.skill != "perfect" || reactionMedian || reactionSpread || continuePolicy;
  if (playerGiven && !o.autoplay && !o.balance)
    throw CommandLineError("--skill, --reaction-median, --reaction-spread, --continue: only with --autoplay or --balance");
  if (o.player.perfect && (reactionMedian || reactionSpread))
    throw CommandLineError("--reaction-median, --reaction-spread: the perfect player has none; choose --skill novice, casual or expert");
  o.player.reactionMedian = reactionMedian.value_or(o.player.reactionMedian);
  o.player.reactionSpread = reactionSpread.value_or(o.player.reactionSpread);
  o.player.continuePolicy = continuePolicy.value_or(o.player.continuePolicy);
  if (o.engine.mode == host::RunMode::Headless) {
    if (!dtGiven) o.engine.fixedDelta = 1.0f / 30.0f;
    if (!screenGiven) o.engine.screenWidth = 1080, o.engine.screenHeight = 1920;
  } else {
    if (!dtGiven) o.engine.fixedDelta.reset();
    if (!screenGiven) o.engine.screenWidth = 540, o.engine.screenHeight = 960;
  }
  return o;
}

}  // namespace app
