#pragma once
// A private X server for the windowed checks: Xvfb on a display it picks itself, with its screen
// kept in a file (-fbdir) that the test reads back while the game's window is open. A machine
// without Xvfb fails these tests with the reason (scripts/install-deps installs it).

#include <fcntl.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/render/offscreen_run.h"
#include "temp_dir.h"

namespace test {

class XvfbDisplay {
 public:
  XvfbDisplay(int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string displayFd = std::to_string(fds[1]);
    pid_ = fork();
    if (pid_ == 0) {
      // The server goes with the test process, however that ends (a crash, a timeout's kill).
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      close(fds[0]);
      const int devNull = open("/dev/null", O_WRONLY);
      dup2(devNull, STDOUT_FILENO);
      dup2(devNull, STDERR_FILENO);
      execlp("Xvfb", "Xvfb", "-displayfd", displayFd.c_str(), "-screen", "0", screen.c_str(), "-fbdir",
             dir_.path().c_str(), "-nolisten", "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c = 0;
    while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  ~XvfbDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  // ":N", or empty when Xvfb did not start.
  const std::string& name() const { return name_; }

  // What the screen shows now, as RGBA rows from the top (alpha 255), from Xvfb's XWD file: a
  // big-endian header whose first word is its length, the colour map, then 32-bit pixels
  // (blue, green, red, unused in memory) row by row.
  Screenshot screen() const {
    std::ifstream in(dir_.path() / "Xvfb_screen0", std::ios::binary);
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto word = [&file](std::size_t index) {
      const std::size_t at = index * 4;
      return static_cast<std::uint32_t>(file[at] << 24 | file[at + 1] << 16 | file[at + 2] << 8 | file[at + 3]);
    };
    if (file.size() < 100) return {};
    const std::uint32_t headerSize = word(0), width = word(4), height = word(5), bitsPerPixel = word(11),
                        bytesPerLine = word(12), colorCount = word(19);
    const std::size_t pixels = headerSize + std::size_t{colorCount} * 12;
    if (bitsPerPixel != 32 || file.size() < pixels + std::size_t{bytesPerLine} * height) return {};
    Screenshot shot{static_cast<int>(width), static_cast<int>(height), {}};
    shot.rgba.reserve(std::size_t{width} * height * 4);
    for (std::uint32_t y = 0; y < height; ++y)
      for (std::uint32_t x = 0; x < width; ++x) {
        const std::uint8_t* p = &file[pixels + std::size_t{y} * bytesPerLine + std::size_t{x} * 4];
        shot.rgba.insert(shot.rgba.end(), {p[2], p[1], p[0], 255});
      }
    return shot;
  }

 private:
  TempDir dir_;
  pid_t pid_ = -1;
  std::string name_;
};

}  // namespace test
