#pragma once
// A headless run on a simulated phone (or a desktop) with the game's log captured. Lines carry the
// number of the frame they were written in ("34\tLoadInterstitial"; creation before the first frame
// counts as frame 0), so tests can pin when something happened as well as what.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/engine.h"
#include "host/log.h"
#include "platform/platform_sdks.h"
#include "platform/simulated_attribution.h"
#include "platform/simulated_native_messages.h"
#include "platform/simulated_vibrator.h"
#include "test_support.h"

namespace test {

// Log output on, with frame numbers, for the lifetime of a test; off again afterwards.
struct FramedLog {
  FramedLog() {
    host::Log::setEnabled(true);
    host::Log::setFramePrefix(true);
    host::Log::setFrame(0);
  }
  ~FramedLog() {
    host::Log::setFramePrefix(false);
    host::Log::setEnabled(false);
  }
};

class PhoneRun {
 public:
  // Android or iPhone get the simulated SDKs; Desktop the desktop ones.
  explicit PhoneRun(host::PlatformKind kind = host::PlatformKind::Android, platform::SimulatedAdConfig ads = {},
                    float dt = 0.1f)
      : headless_(dt) {
    engine().app().setPlatform(kind);
    if (kind == host::PlatformKind::Desktop)
      platform::installDesktopSdks(engine());
    else
      phone_.emplace(platform::installSimulatedPhoneSdks(engine(), std::move(ads)));
  }

  host::Engine& engine() { return headless_.engine; }
  platform::SimulatedPhone& phone() { return *phone_; }
  const std::vector<std::string>& lines() const { return log_.lines(); }
  void clearLines() { log_.clear(); }
  void runFrames(int n) {
    for (int i = 0; i < n; ++i) engine().runFrame();
  }

  // Adds a component to a new root node and lets `setUp` fill its designer fields before its
  // creation hooks run, as a scene load does.
  template <class T>
  T& create(const std::string& nodeName, const std::function<void(T&)>& setUp = {}) {
    host::Node* node = nullptr;
    T* component = nullptr;
    {
      host::Scene::BuildScope building(engine().scene());
      node = &engine().scene().createNode(nodeName);
      component = &node->addComponent<T>();
    }
    if (setUp) setUp(*component);
    engine().scene().awaken(*node);
    return *component;
  }

 private:
  FramedLog framedLog_;
  host::LogCapture log_;  // outlives the engine, so its teardown lines stay captured
  HeadlessEngine headless_;
  std::optional<platform::SimulatedPhone> phone_;
};

}  // namespace test
