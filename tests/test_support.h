#pragma once
// Shared fixtures: a temporary folder (temp_dir.h) and a headless engine whose asset root the test fills.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/engine.h"
#include "temp_dir.h"

namespace test {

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
