#pragma once
// Runs the real `sushi` binary as a child process for the robustness checks: output captured in a
// file, killed on demand, its exit reported as a code or a signal.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "temp_dir.h"

namespace test {

// The folders one run works in: a private copy of the assets it may damage, a data folder and a
// scratch folder for inputs.
struct Workspace {
  TempDir root;
  std::filesystem::path assets = root.path() / "assets";
  std::filesystem::path data = root.path() / "data";
  Workspace() {
    std::filesystem::copy(SUSHI_ASSET_DIR, assets, std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(data);
  }
  std::filesystem::path write(const std::string& relative, const std::string& content) const {
    return root.write(relative, content);
  }
  std::vector<std::string> headless(const std::vector<std::string>& more) const {
    std::vector<std::string> args = {"--headless", "--autoplay", "--data-dir", data.string()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
};

inline std::string readText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// How a child process ended.
struct ProcessEnd {
  bool exited = false;
  int code = -1;    // exit code when exited
  int signal = 0;   // terminating signal otherwise
  bool timedOut = false;  // killed by waitAtMost because it ran too long
  std::string describe() const {
    if (timedOut) return "still running at the time limit";
    return exited ? "exit code " + std::to_string(code) : "signal " + std::to_string(signal);
  }
};

class SushiProcess {
 public:
  // Starts SUSHI_BINARY with `args`, stdout and stderr both into `output`; `environment` holds
  // NAME=value entries added to (or replacing those of) this process's environment.
  SushiProcess(const std::vector<std::string>& args, const std::filesystem::path& output,
               const std::vector<std::string>& environment = {}) {
    std::vector<std::string> argv = {SUSHI_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_ = fork();
    if (pid_ == 0) {
      const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, STDOUT_FILENO);
      dup2(fd, STDERR_FILENO);
      for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
      std::vector<char*> raw;
      for (auto& a : argv) raw.push_back(a.data());
      raw.push_back(nullptr);
      execv(raw[0], raw.data());
      _exit(127);
    }
  }
  ~SushiProcess() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      wait();
    }
  }
  SushiProcess(const SushiProcess&) = delete;
  SushiProcess& operator=(const SushiProcess&) = delete;

  bool started() const { return pid_ > 0; }
  void sendSignal(int signal) const { kill(pid_, signal); }
  ProcessEnd wait() { return waitAtMost(std::chrono::hours(1)); }
  // Waits for the end; a process still running after `limit` is killed and reported as timedOut.
  ProcessEnd waitAtMost(std::chrono::milliseconds limit) {
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool timedOut = false;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        timedOut = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ended_ = true;
    ProcessEnd end;
    end.exited = WIFEXITED(status);
    end.code = end.exited ? WEXITSTATUS(status) : -1;
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    end.timedOut = timedOut;
    return end;
  }

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
};

// Runs to the end (killed after `limit`) and returns how it ended; the output is in `output`.
inline ProcessEnd runSushi(const std::vector<std::string>& args, const std::filesystem::path& output,
                           const std::vector<std::string>& environment = {},
                           std::chrono::milliseconds limit = std::chrono::seconds(60)) {
  SushiProcess process(args, output, environment);
  return process.waitAtMost(limit);
}

}  // namespace test
