#include "command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>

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

}  // namespace

struct FlagParse {
  RunOptions options;
  bool dtGiven = false;
  bool screenGiven = false;
  bool headlessGiven = false;
  bool offscreenGiven = false;
};

namespace {

std::filesystem::path fileName(const char* flag, const std::string& value) {
  if (value.empty()) throw CommandLineError(std::string(flag) + ": empty file name");
  return value;
}

}  // namespace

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
