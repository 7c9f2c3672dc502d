#pragma once
// Runs the real program's session offscreen (SDL's offscreen driver, Mesa's software renderer)
// and reads back its screenshot. A machine without the offscreen driver fails these tests with
// the reason; it never skips them.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/session.h"
#include "host/render/window_module.h"
#include "host/resources.h"
#include "test_support.h"

namespace test {

struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows from the top, as PNG files hold them

  // The pixel at (x, y) with the origin at the bottom left, as the game's screen coordinates.
  std::array<int, 3> at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
};

// A PNG screenshot the game wrote; a failure when it cannot be read.
inline Screenshot readScreenshot(const std::filesystem::path& file) {
  host::EngineConfig reader;
  reader.assetRoot = file.parent_path();
  host::Engine engine(reader);
  const auto sprite = engine.resources().loadSprite(file.stem().string());
  if (!sprite) {
    ADD_FAILURE() << "the run wrote no readable screenshot " << file;
    return {};
  }
  return {sprite->width, sprite->height, sprite->pixels};
}

// `sushi --offscreen --frames N --dt 1/30 --screenshot FILE` plus `extraFlags`, on the project's
// assets or on another asset folder; with `change`, that runs on the engine after `changeAt` frames.
inline Screenshot renderOffscreen(int frames, std::vector<std::string> extraFlags,
                                  const std::filesystem::path& assetRoot = SUSHI_ASSET_DIR, int changeAt = 0,
                                  const std::function<void(host::Engine&)>& change = {}) {
  TempDir dir;
  std::vector<std::string> flags = {"--offscreen", "--frames", std::to_string(frames), "--dt", "0.0333333",
                                    "--screenshot", (dir.path() / "shot.png").string()};
  flags.insert(flags.end(), extraFlags.begin(), extraFlags.end());
  app::RunOptions options = app::parseCommandLine(flags);
  options.engine.assetRoot = assetRoot;
  try {
    app::Session session(std::move(options));
    if (change) {
      session.engine().run(static_cast<std::uint64_t>(changeAt));
      change(session.engine());
    }
    session.run();
  } catch (const host::WindowError& e) {
    ADD_FAILURE() << "offscreen rendering is not available on this machine: " << e.what();
    return {};
  }
  return readScreenshot(dir.path() / "shot.png");
}

}  // namespace test
