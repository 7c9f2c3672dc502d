#include "balance_run.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <thread>

#include "balance_workers.h"
#include "host/parsed_file_cache.h"
#include "host/regular_file.h"
#include "quit_signals.h"
#include "run_error.h"

#ifndef SUSHI_COMMIT
#define SUSHI_COMMIT "unknown"
#endif

namespace app {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// A folder or a command the run refuses before its first game; exit code 2, nothing touched.
class Refused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Every game of the run, in the file's order: by level, then seed. Level L's games get the seeds
// base + (L - first) * players + 1 .. + players, so the same command gives the same games.
class BalancePlan {
 public:
  BalancePlan(const BalanceOptions& b, std::uint64_t seedBase) : b_(b), seedBase_(seedBase) {}
  std::uint64_t size() const { return static_cast<std::uint64_t>(b_.lastLevel - b_.firstLevel + 1) * b_.players; }
  BalanceGame game(std::uint64_t index) const {
    return {b_.firstLevel + static_cast<int>(index / b_.players), seedBase_ + index + 1};
  }
  // The index of a game of this run; none for any other (level, seed).
  std::optional<std::uint64_t> indexOf(const json& line) const {
    const json* level = line.contains("level") ? &line["level"] : nullptr;
    const json* seed = line.contains("seed") ? &line["seed"] : nullptr;
    if (!level || !seed || !level->is_number_integer() || !seed->is_number_unsigned()) return std::nullopt;
    const auto l = level->get<std::int64_t>();
    const auto s = seed->get<std::uint64_t>();
    if (l < b_.firstLevel || l > b_.lastLevel || s <= seedBase_) return std::nullopt;
    const std::uint64_t index = s - seedBase_ - 1;
    if (index >= size() || game(index).level != l) return std::nullopt;
    return index;
  }

 private:
  const BalanceOptions& b_;
  std::uint64_t seedBase_;
};

// What makes two runs the same run: resuming is allowed only when this matches the manifest's.
ordered_json runIdentity(const RunOptions& options) {
  const BalanceOptions& b = *options.balance;
  const game::PlayerModel& p = options.player;
  ordered_json overrides = ordered_json::array();
  for (const host::FieldOverride& o : options.engine.overrides) overrides.push_back(o.type + "." + o.field + "=" + o.value);
  return {{"levels", {b.firstLevel, b.lastLevel}},
          {"players", b.players},
          {"seedBase", options.engine.seed},
          {"frameTime", options.engine.fixedDelta.value_or(0)},
          {"frameBudget", b.frameBudget},
          {"screen", {options.engine.screenWidth, options.engine.screenHeight}},
          {"scene", options.sceneName},
          {"overrides", overrides},
          {"player",
           {{"skill", p.skill},
            {"perfect", p.perfect},
            {"reactionMedian", p.reactionMedian},
            {"reactionSpread", p.reactionSpread},
            {"holdMedian", p.holdMedian},
            {"holdSpread", p.holdSpread},
            {"slipChance", p.slipChance},
            {"slipSeconds", p.slipSeconds},
            {"continuePolicy", game::continuePolicyName(p.continuePolicy)}}}};
}

ordered_json commandLineJson(const RunOptions& options) {
  ordered_json line = ordered_json::array({"sushi"});
  for (const std::string& arg : options.commandLine) line.push_back(arg);
  return line;
}

// A reader never finds half a file (host::replaceFile).
void writeAtomically(const std::filesystem::path& file, const std::string& text) {
  try {
    host::replaceFile(file, text);
  } catch (const host::FileWriteError& e) {
    throw Refused("--out: cannot write \"" + file.string() + "\": " + e.what());
  }
}

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw Refused("--resume: cannot read \"" + file.string() + "\"");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The games a resumed folder already holds, each checked: a line that is not JSON, not a game of
// this run, another skill's, or a second line of one game is an error naming file:line.
std::vector<bool> gamesPresent(const std::filesystem::path& file, const BalancePlan& plan, const std::string& skill) {
  std::vector<bool> present(plan.size(), false);
  const std::string text = readFile(file);
  if (!text.empty() && text.back() != '\n')
    throw Refused(file.string() + ": the last line is cut off (the run was stopped while writing it); "
                  "remove it to resume");
  std::size_t number = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    const std::string where = file.string() + ":" + std::to_string(++number) + ": ";
    const json line = json::parse(text.substr(start, end - start), nullptr, false);
    start = end + 1;
    if (!line.is_object()) throw Refused(where + "not a JSON object");
    const auto index = plan.indexOf(line);
    if (!index) throw Refused(where + "not a game of this run (its level and seed)");
    if (line.value("skill", "") != skill) throw Refused(where + "a game of another skill than " + skill);
    if (present[*index]) throw Refused(where + "a second line for level " + line["level"].dump() + ", seed " + line["seed"].dump());
    present[*index] = true;
  }
  return present;
}

// The manifest of the run that made the folder, which must be this run.
json checkedManifest(const std::filesystem::path& file, const ordered_json& identity) {
  if (!std::filesystem::exists(file)) throw Refused("--resume: \"" + file.string() + "\" is missing: how the games were made is unknown");
  const json manifest = json::parse(readFile(file), nullptr, false);
  if (!manifest.is_object() || !manifest.contains("run")) throw Refused(file.string() + ": not a balance run's manifest");
  if (manifest["run"] != json(identity))
    throw Refused("--resume: the folder's games were made by another run: " + manifest["run"].dump() + "; this one is " +
                  identity.dump());
  if (manifest.value("commit", "") != SUSHI_COMMIT)
    throw Refused("--resume: the folder's games were made by the game at commit " + manifest.value("commit", "?") +
                  ", this is " + SUSHI_COMMIT + ": one folder would mix two versions of the game");
  return manifest;
}

// Puts a finished folder's lines in order (level, then seed) when resuming appended some out of it.
void putInOrder(const std::filesystem::path& file, const BalancePlan& plan) {
  const std::string text = readFile(file);
  std::vector<std::pair<std::uint64_t, std::string>> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    std::string line = text.substr(start, end - start);
    lines.emplace_back(plan.indexOf(json::parse(line)).value(), std::move(line));
    start = end + 1;
  }
  const auto byIndex = [](const auto& a, const auto& b) { return a.first < b.first; };
  if (std::is_sorted(lines.begin(), lines.end(), byIndex)) return;
  std::sort(lines.begin(), lines.end(), byIndex);
  std::string sorted;
  sorted.reserve(text.size());
  for (const auto& [index, line] : lines) sorted += line + "\n";
  writeAtomically(file, sorted);
}

int workersFor(const BalanceOptions& b) {
  rlimit handles{};
  getrlimit(RLIMIT_NOFILE, &handles);
  const std::uint64_t limit = handles.rlim_cur == RLIM_INFINITY ? std::uint64_t{1} << 20 : handles.rlim_cur;
  const std::uint64_t allowed = limit > kReservedFileHandles ? (limit - kReservedFileHandles) / 2 : 0;
  if (b.jobs > 0 && static_cast<std::uint64_t>(b.jobs) > allowed)
    throw Refused("--jobs " + std::to_string(b.jobs) + ": each worker takes 2 file handles and the process may open " +
                  std::to_string(limit) + " (ulimit -n), enough for " + std::to_string(allowed) + " workers");
  if (allowed == 0) throw Refused("balance: the file-handle limit (ulimit -n) leaves no room for a worker");
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return static_cast<int>(std::min<std::uint64_t>(b.jobs > 0 ? b.jobs : cores, allowed));
}

class ProgressBar {
 public:
  explicit ProgressBar(std::size_t total) : total_(total), shown_(isatty(STDERR_FILENO) == 1) {}
  void show(std::size_t done, double seconds) const {
    if (!shown_) return;
    constexpr std::size_t kWidth = 30;
    const std::size_t filled = total_ ? done * kWidth / total_ : kWidth;
    std::fprintf(stderr, "\r[%s%s] %zu/%zu games, %.1f games/s ", std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, '-').c_str(), done, total_, seconds > 0 ? done / seconds : 0.0);
    if (done == total_) std::fputc('\n', stderr);
    std::fflush(stderr);
  }

 private:
  std::size_t total_;
  bool shown_;
};

// Lines arrive as games end; they go to the file by level and seed. A line waits here until every
// game before it has written its own, so the wait holds about one line per worker.
class OrderedWriter {
 public:
  explicit OrderedWriter(std::ofstream& out) : out_(out) {}
  void add(std::size_t position, std::string line) {
    waiting_.emplace(position, std::move(line));
    for (auto it = waiting_.begin(); it != waiting_.end() && it->first == next_; it = waiting_.erase(it), ++next_)
      out_ << it->second << '\n' << std::flush;
  }
  // After an interruption: the finished games behind a gap are written too, still in order.
  void flushAll() {
    for (const auto& [position, line] : waiting_) out_ << line << '\n';
    out_ << std::flush;
    waiting_.clear();
  }
  bool failed() const { return !out_; }

 private:
  std::ofstream& out_;
  std::map<std::size_t, std::string> waiting_;
  std::size_t next_ = 0;
};

struct ResultCounts {
  std::map<std::string, std::size_t> byResult;
  void add(const std::string& line) { ++byResult[json::parse(line, nullptr, false).value("result", "?")]; }
  std::size_t operator[](const char* result) const {
    const auto it = byResult.find(result);
    return it == byResult.end() ? 0 : it->second;
  }
};

int playRun(const RunOptions& options) {
  const BalanceOptions& b = *options.balance;
  const BalancePlan plan(b, options.engine.seed);
  if (plan.size() > kMaxBalanceGames)
    throw Refused("--balance: " + std::to_string(b.lastLevel - b.firstLevel + 1) + " levels of " + std::to_string(b.players) +
                  " games are " + std::to_string(plan.size()) + " games; a run holds at most " +
                  std::to_string(kMaxBalanceGames) + " (split the levels over several runs)");
  const int workers = workersFor(b);
  const std::filesystem::path file = b.outDir / "games.jsonl";
  const std::filesystem::path manifestFile = b.outDir / "manifest.json";
  const ordered_json identity = runIdentity(options);
  const bool resuming = b.resume && std::filesystem::exists(file);
  if (std::filesystem::exists(file) && !b.resume)
    throw Refused("--out: \"" + b.outDir.string() + "\" already holds games.jsonl; give --resume to finish that run, "
                  "or choose another folder");

  std::vector<bool> present;
  ordered_json manifest;
  if (resuming) {
    const json earlier = checkedManifest(manifestFile, identity);
    present = gamesPresent(file, plan, options.player.skill);
    manifest = ordered_json::parse(earlier.dump());
    manifest["resumedBy"].push_back(commandLineJson(options));
  } else {
    manifest = {{"commit", SUSHI_COMMIT}, {"commandLine", commandLineJson(options)}, {"games", plan.size()}, {"run", identity}};
    present.assign(plan.size(), false);
  }
  std::vector<BalanceGame> games;
  for (std::uint64_t i = 0; i < plan.size(); ++i)
    if (!present[i]) games.push_back(plan.game(i));

  // The scene and its templates are parsed once, by the check, and kept for every game: the forked
  // workers start with them parsed.
  RunOptions gameRun = options;
  gameRun.engine.parsedFiles = std::make_shared<host::ParsedFileCache>();
  checkBalanceScene(gameRun);
  std::error_code error;
  std::filesystem::create_directories(b.outDir, error);
  if (error) throw Refused("--out: cannot make \"" + b.outDir.string() + "\": " + error.message());
  writeAtomically(manifestFile, manifest.dump(1) + "\n");
  std::ofstream out(file, std::ios::app | std::ios::binary);
  if (!out) throw Refused("--out: cannot write \"" + file.string() + "\"");

  const QuitSignals quit;
  OrderedWriter writer(out);
  ResultCounts counts;
  const ProgressBar bar(games.size());
  const auto started = std::chrono::steady_clock::now();
  BalanceWorkerLimits limits{.workers = workers, .gameSeconds = b.gameSeconds,
                             .interrupted = [&] { return QuitSignals::requested() || writer.failed(); }};
  const BalanceTally tally = runBalanceJobs(
      games, options.player.skill, limits, [&](const BalanceGame& game) { return playBalanceGame(gameRun, game); },
      [&](std::size_t position, const std::string& line) {
        counts.add(line);
        writer.add(position, line);
      },
      [&](std::size_t done) {
        bar.show(done, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
      });
  writer.flushAll();
  if (writer.failed()) {
    std::fprintf(stderr, "sushi: --out: writing \"%s\" failed; the games written so far are kept, --resume finishes the run\n",
                 file.string().c_str());
    return 2;
  }
  out.close();
  if (resuming && tally.notPlayed == 0) putInOrder(file, plan);

  const std::size_t crashed = counts["crashed"] + counts["error"];
  std::printf("balance: %zu of %zu games, levels %d to %d, skill %s, in %.1f s (%.1f games/s, workers: %d): "
              "%zu cleared, %zu failed, %zu unfinished, %zu crashed, %zu timed out, %zu not played%s; %s\n",
              tally.games, games.size(), b.firstLevel, b.lastLevel, options.player.skill.c_str(), tally.wallSeconds,
              tally.wallSeconds > 0 ? tally.games / tally.wallSeconds : 0.0, workers, counts["cleared"], counts["failed"],
              counts["unfinished"], crashed, counts["timeout"], tally.notPlayed,
              tally.notPlayed ? " (interrupted: --resume plays them)" : "", file.string().c_str());
  if (resuming)
    std::printf("balance: %zu games were in the folder already\n", static_cast<std::size_t>(plan.size() - games.size()));
  return (counts["unfinished"] ? kBalanceUnfinished : 0) + (crashed ? kBalanceCrashed : 0) +
         (counts["timeout"] ? kBalanceTimedOut : 0) + (tally.notPlayed ? kBalanceInterrupted : 0);
}

}  // namespace

int runBalance(const RunOptions& options) {
  try {
    return playRun(options);
  } catch (const Refused& e) {
    printRunError({ExitCode::BadRequest, e.what()});
    return static_cast<int>(ExitCode::BadRequest);
  }
}

}  // namespace app
