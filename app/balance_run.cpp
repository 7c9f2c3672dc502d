#include "balance_run.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>
#include <thread>

#include "run_error.h"

namespace app {
namespace {

struct Worker {
  pid_t pid;
  int fd;  // read end of the pipe the child writes its line to
  std::size_t job;
  std::string output;
};

std::string failureLine(const BalanceJob& job, const char* result, const std::string& error) {
  return nlohmann::ordered_json{{"level", job.game.level}, {"skill", job.skill}, {"seed", job.game.seed},
                                {"result", result},        {"error", error}}
      .dump();
}

void writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

Worker startWorker(const std::vector<BalanceJob>& jobs, std::size_t job,
                   const std::function<std::string(const BalanceJob&)>& play) {
  int fds[2];
  if (pipe(fds) != 0) throw std::system_error(errno, std::generic_category(), "balance: pipe");
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    throw std::system_error(errno, std::generic_category(), "balance: fork");
  }
  if (pid == 0) {
    close(fds[0]);
    std::string line;
    try {
      line = play(jobs[job]);
    } catch (...) {
      line = failureLine(jobs[job], "error", describeCurrentError().message);
    }
    writeAll(fds[1], line + "\n");
    // No exit handlers: they belong to the parent (and a test's framework).
    _exit(0);
  }
  close(fds[1]);
  return Worker{pid, fds[0], job, {}};
}

std::string describeEnd(int status) {
  if (WIFSIGNALED(status))
    return "signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
  return "exit code " + std::to_string(WEXITSTATUS(status)) + " without a result line";
}

// The line of a finished worker, and whether its game ran to an end of its own.
std::pair<std::string, bool> finish(Worker& worker, const std::vector<BalanceJob>& jobs) {
  close(worker.fd);
  int status = 0;
  while (waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
  }
  const bool complete = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !worker.output.empty() &&
                        worker.output.back() == '\n';
  if (!complete) return {failureLine(jobs[worker.job], "crashed", describeEnd(status)), false};
  std::string line = worker.output.substr(0, worker.output.size() - 1);
  const auto parsed = nlohmann::json::parse(line, nullptr, false);
  const bool ran = parsed.is_object() && parsed.value("result", "") != "error";
  return {std::move(line), ran};
}

class ProgressBar {
 public:
  ProgressBar(std::size_t total) : total_(total), shown_(isatty(STDERR_FILENO) == 1) {}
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

}  // namespace

BalanceTally runBalanceJobs(const std::vector<BalanceJob>& jobs, int workers,
                            const std::function<std::string(const BalanceJob&)>& play,
                            const std::function<void(const std::string&)>& line,
                            const std::function<void(std::size_t done)>& progress) {
  const auto started = std::chrono::steady_clock::now();
  BalanceTally tally;
  std::vector<Worker> running;
  std::vector<pollfd> waiting;
  std::size_t next = 0;
  while (next < jobs.size() || !running.empty()) {
    while (running.size() < static_cast<std::size_t>(std::max(workers, 1)) && next < jobs.size())
      running.push_back(startWorker(jobs, next++, play));
    waiting.clear();
    for (const Worker& w : running) waiting.push_back(pollfd{w.fd, POLLIN, 0});
    if (poll(waiting.data(), waiting.size(), -1) < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "balance: poll");
    }
    // From the back, so that erasing a worker keeps the indices of those still to look at.
    for (std::size_t i = running.size(); i-- > 0;) {
      if (waiting[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(running[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        running[i].output.append(buffer, static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      auto [text, ran] = finish(running[i], jobs);
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
      ++tally.games;
      if (!ran) ++tally.broken;
      line(text);
      if (progress) progress(tally.games);
    }
  }
  tally.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return tally;
}

int runBalance(const RunOptions& options) {
  const BalanceOptions& balance = *options.balance;
  std::error_code error;
  std::filesystem::create_directories(balance.outDir, error);
  const std::filesystem::path file = balance.outDir / "games.jsonl";
  std::ofstream out(file, std::ios::trunc);
  if (!out) {
    std::fprintf(stderr, "sushi: --out: cannot write \"%s\"\n", file.string().c_str());
    return 2;
  }
  std::vector<BalanceJob> jobs;
  for (int level = balance.firstLevel; level <= balance.lastLevel; ++level)
    for (int i = 1; i <= balance.players; ++i)
      jobs.push_back({{level, options.engine.seed + static_cast<std::uint64_t>((level - balance.firstLevel) * balance.players + i)},
                      options.player.skill});
  const int workers = balance.jobs > 0 ? balance.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const ProgressBar bar(jobs.size());
  const auto started = std::chrono::steady_clock::now();
  const BalanceTally tally = runBalanceJobs(
      jobs, workers, [&](const BalanceJob& job) { return playBalanceGame(options, job.game); },
      [&](const std::string& line) { out << line << '\n' << std::flush; },
      [&](std::size_t done) {
        bar.show(done, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
      });
  if (!out) {
    std::fprintf(stderr, "sushi: --out: writing \"%s\" failed\n", file.string().c_str());
    return 2;
  }
  std::printf("balance: %zu games, levels %d to %d, skill %s, in %.1f s (%.1f games/s, workers: %d); %zu crashed or ended in an error; %s\n",
              tally.games, balance.firstLevel, balance.lastLevel, options.player.skill.c_str(), tally.wallSeconds,
              tally.wallSeconds > 0 ? tally.games / tally.wallSeconds : 0.0, workers, tally.broken,
              file.string().c_str());
  return tally.broken ? 1 : 0;
}

}  // namespace app
