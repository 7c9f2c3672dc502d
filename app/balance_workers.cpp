#include "balance_workers.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "run_error.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

struct Worker {
  pid_t pid = -1;
  int commands = -1;  // write end: the parent sends a game's index and a newline
  int results = -1;   // read end: the worker sends the game's line and a newline
  std::optional<std::size_t> game;  // the game in play
  Clock::time_point started;
  std::string output;  // what has come of the current line
};

bool writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Reads game indices until the parent closes its end, plays each, writes its line. Never returns.
[[noreturn]] void serve(int commands, int results, const std::vector<BalanceGame>& games, const std::string& skill,
                        const std::function<std::string(const BalanceGame&)>& play) {
  std::string pending;
  for (;;) {
    const std::size_t newline = pending.find('\n');
    if (newline == std::string::npos) {
      char buffer[64];
      const ssize_t n = read(commands, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) _exit(0);  // the parent is done with us, or gone
      pending.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    const std::size_t index = std::stoul(pending.substr(0, newline));
    pending.erase(0, newline + 1);
    std::string line;
    try {
      line = play(games.at(index));
    } catch (...) {
      line = balanceFailureLine(games.at(index), skill, "error", describeCurrentError().message);
    }
    if (!writeAll(results, line + "\n")) _exit(0);
  }
}

// `inherited`: the parent's ends of the other workers' pipes, which the new worker must not hold
// (a worker would otherwise keep another's command pipe open after the parent closed it).
Worker startWorker(const std::vector<int>& inherited, const std::vector<BalanceGame>& games, const std::string& skill,
                   const std::function<std::string(const BalanceGame&)>& play) {
  int commands[2], results[2];
  if (pipe(commands) != 0) throw std::system_error(errno, std::generic_category(), "balance: pipe");
  if (pipe(results) != 0) {
    const int error = errno;
    close(commands[0]);
    close(commands[1]);
    throw std::system_error(error, std::generic_category(), "balance: pipe");
  }
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) {
    const int error = errno;
    for (int fd : {commands[0], commands[1], results[0], results[1]}) close(fd);
    throw std::system_error(error, std::generic_category(), "balance: fork");
  }
  if (pid == 0) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    if (getppid() != parent) _exit(0);  // the parent died before the line above took effect
    // Ctrl-C in a terminal reaches the whole process group; the parent decides what ends.
    signal(SIGINT, SIG_IGN);
    for (int fd : inherited) close(fd);
    close(commands[1]);
    close(results[0]);
    // No exit handlers at the end: they belong to the parent (and a test's framework).
    serve(commands[0], results[1], games, skill, play);
  }
  close(commands[0]);
  close(results[1]);
  Worker w;
  w.pid = pid;
  w.commands = commands[1];
  w.results = results[0];
  return w;
}

std::string describeEnd(int status) {
  if (WIFSIGNALED(status))
    return "signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
  return "exit code " + std::to_string(WEXITSTATUS(status)) + " without a result line";
}

// Closes the worker's pipes and waits for it; `kill` first ends it at once. The exit status.
int retire(Worker& worker, bool kill) {
  if (kill) ::kill(worker.pid, SIGKILL);
  close(worker.commands);
  close(worker.results);
  int status = 0;
  while (waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

}  // namespace

std::string balanceFailureLine(const BalanceGame& game, const std::string& skill, const char* result,
                               const std::string& error) {
  return nlohmann::ordered_json{{"level", game.level}, {"skill", skill}, {"seed", game.seed},
                                {"result", result},     {"error", error}}
      .dump();
}

BalanceTally runBalanceJobs(const std::vector<BalanceGame>& games, const std::string& skill,
                            const BalanceWorkerLimits& limits,
                            const std::function<std::string(const BalanceGame&)>& play,
                            const std::function<void(std::size_t game, const std::string& line)>& line,
                            const std::function<void(std::size_t done)>& progress) {
  const auto started = Clock::now();
  const auto limit = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limits.gameSeconds));
  const std::size_t workerCount = std::min(static_cast<std::size_t>(std::max(limits.workers, 1)), games.size());
  BalanceTally tally;
  std::vector<Worker> workers;
  std::size_t next = 0;
  const auto hire = [&] {
    std::vector<int> inherited;
    for (const Worker& w : workers) inherited.insert(inherited.end(), {w.commands, w.results});
    workers.push_back(startWorker(inherited, games, skill, play));
  };
  const auto deliver = [&](std::size_t game, const std::string& text) {
    ++tally.games;
    line(game, text);
    if (progress) progress(tally.games);
  };
  const auto stopped = [&] { return limits.interrupted && limits.interrupted(); };

  for (std::size_t i = 0; i < workerCount; ++i) hire();
  std::vector<pollfd> waiting;
  while (!workers.empty() && !stopped()) {
    // Work to the idle; an idle worker with none left is let go.
    for (std::size_t i = workers.size(); i-- > 0;) {
      Worker& w = workers[i];
      if (w.game) continue;
      if (next < games.size() && writeAll(w.commands, std::to_string(next) + "\n")) {
        w.game = next++;
        w.started = Clock::now();
      } else if (next >= games.size()) {
        retire(w, false);
        workers.erase(workers.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
    if (workers.empty()) break;

    // Wait for a line, or until the first game in play runs over its limit.
    std::optional<Clock::time_point> deadline;
    for (const Worker& w : workers)
      if (w.game) deadline = std::min(deadline.value_or(Clock::time_point::max()), w.started + limit);
    int timeoutMs = -1;
    if (deadline) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
      timeoutMs = static_cast<int>(std::clamp<long long>(left, 0, 1 << 30));
    }
    waiting.clear();
    for (const Worker& w : workers) waiting.push_back(pollfd{w.results, POLLIN, 0});
    if (poll(waiting.data(), waiting.size(), timeoutMs) < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "balance: poll");
    }

    std::size_t replacements = 0;
    // From the back, so that erasing a worker keeps the indices of those still to look at.
    for (std::size_t i = workers.size(); i-- > 0;) {
      Worker& w = workers[i];
      if (waiting[i].revents != 0) {
        char buffer[4096];
        const ssize_t n = read(w.results, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n > 0) {
          w.output.append(buffer, static_cast<std::size_t>(n));
          const std::size_t newline = w.output.find('\n');
          if (newline != std::string::npos && w.game) {
            const std::string text = w.output.substr(0, newline);
            w.output.erase(0, newline + 1);
            const std::size_t game = *w.game;
            w.game.reset();
            if (nlohmann::json::parse(text, nullptr, false).value("result", "") == "error") ++tally.crashed;
            deliver(game, text);
          }
          continue;
        }
        // The worker is gone: whatever it was playing crashed with it.
        const std::optional<std::size_t> game = w.game;
        const int status = retire(w, false);
        workers.erase(workers.begin() + static_cast<std::ptrdiff_t>(i));
        if (game) {
          ++tally.crashed;
          deliver(*game, balanceFailureLine(games[*game], skill, "crashed", describeEnd(status)));
        }
        ++replacements;
      } else if (w.game && Clock::now() - w.started > limit) {
        const std::size_t game = *w.game;
        retire(w, true);
        workers.erase(workers.begin() + static_cast<std::ptrdiff_t>(i));
        ++tally.timedOut;
        char text[96];
        std::snprintf(text, sizeof text, "stopped after %g s of wall-clock time", limits.gameSeconds);
        deliver(game, balanceFailureLine(games[game], skill, "timeout", text));
        ++replacements;
      }
    }
    for (; replacements > 0 && next < games.size(); --replacements) hire();
  }
  for (Worker& w : workers) retire(w, true);
  tally.notPlayed = games.size() - tally.games;
  tally.wallSeconds = std::chrono::duration<double>(Clock::now() - started).count();
  return tally;
}

}  // namespace app
