#pragma once
// Shared fixtures: a temporary folder and a headless engine whose asset root the test fills.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "host/engine.h"

namespace test {

class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("sushi-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes a file below the folder, creating its parent folders.
  std::filesystem::path write(const std::string& relative, const std::string& content) const {
    const auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return file;
  }

 private:
  std::filesystem::path path_;
};

// A headless engine on a fixed 0.1 s step with its own (empty) asset folder and an in-memory store.
struct HeadlessEngine {
  explicit HeadlessEngine(float dt = 0.1f) : engine(config(dt, assets.path())) {}
  static host::EngineConfig config(float dt, const std::filesystem::path& assetRoot) {
    host::EngineConfig c;
    c.fixedDelta = dt;
    c.assetRoot = assetRoot;
    return c;
  }
  TempDir assets;
  host::Engine engine;
};

}  // namespace test
