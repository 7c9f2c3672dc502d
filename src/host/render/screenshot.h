#pragma once
// Frames as PNG files.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace host {

// A screenshot that could not be written; the message names the file and the reason.
class ScreenshotError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The frame last drawn into the bound framebuffer, read back as RGBA8, bottom row first (also of a
// frame stored top row first, `topDown`). Needs the render context current.
struct FrameReadBack {
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;
  void read(int frameWidth, int frameHeight, bool topDown);
};

// `rgba` holds width x height RGBA8 pixels with the bottom row first, as OpenGL reads them back;
// the file gets the top row first. The PNG is written under a temporary name beside the file and
// renamed over it when whole, so a full disk or a failed write never leaves a truncated image (an
// earlier file of that name stays as it was). A symlink is followed: its target gets the picture.
// Throws ScreenshotError when it cannot be written, or when what stands at the path is not a
// regular file (a device, FIFO, socket or folder is left as it was).
void writePngBottomUp(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace host
