#pragma once
// The set of phone SDKs a run talks to, as one frame module: ad mediation, attribution analytics,
// the vibration plug-in and the native message plug-in with its reply channel. Desktop runs get
// the desktop adapters; `--platform android|iphone` runs and tests get the simulated ones. Every
// SDK event and native reply reaches the game in step 4 of the frame (before the updates), on
// the main thread.

#include <functional>
#include <memory>

#include "host/frame_module.h"
#include "platform/ad_mediation.h"
#include "platform/attribution_analytics.h"
#include "platform/native_message_channel.h"
#include "platform/native_message_plugin.h"
#include "platform/simulated_ad_mediation.h"
#include "platform/vibrator.h"

namespace host {
class Engine;
}

namespace platform {

class SimulatedAttribution;
class SimulatedNativeMessages;
class SimulatedVibrator;

struct SdkSet {
  std::unique_ptr<AdMediation> ads;
  std::unique_ptr<AttributionAnalytics> analytics;
  std::unique_ptr<Vibrator> vibrator;
  std::unique_ptr<NativeMessagePlugin> nativeMessages;
};

class PlatformSdks final : public host::FrameModule {
 public:
  // `build` makes the adapters; the native message plug-in answers through the given channel.
  explicit PlatformSdks(const std::function<SdkSet(NativeMessageChannel&)>& build);

  // The set installed in the current engine. Without one (unit tests of other parts) the game
  // sees a desktop set that writes no files.
  static PlatformSdks& current();

  AdMediation& ads() { return *sdks_.ads; }
  AttributionAnalytics& analytics() { return *sdks_.analytics; }
  Vibrator& vibrator() { return *sdks_.vibrator; }
  NativeMessagePlugin& nativeMessages() { return *sdks_.nativeMessages; }
  NativeMessageChannel& nativeChannel() { return channel_; }
  // A build whose device has a vibration motor of its own (the browser's) puts its adapter in.
  void replaceVibrator(std::unique_ptr<Vibrator> vibrator) { sdks_.vibrator = std::move(vibrator); }

  void beforeUpdates(host::Engine& engine) override;

 private:
  NativeMessageChannel channel_;
  SdkSet sdks_;
};

// The desktop adapters; analytics lines go to the engine's data folder.
PlatformSdks& installDesktopSdks(host::Engine& engine);

// The simulated phone adapters, with handles to each for tests and tools. Rendered runs also get
// the ads' on-screen stand-in, and their full-screen ads wait for the close control.
struct SimulatedPhone {
  PlatformSdks& sdks;
  SimulatedAdMediation& ads;
  SimulatedAttribution& analytics;
  SimulatedVibrator& vibrator;
  SimulatedNativeMessages& nativeMessages;
};
SimulatedPhone installSimulatedPhoneSdks(host::Engine& engine, SimulatedAdConfig ads = {});

// Desktop adapters on desktop, simulated ones on Android and iPhone (the engine's platform kind).
// The simulated network reads SUSHI_SIM_AD_LOAD_SECONDS (load delay), SUSHI_SIM_AD_CLOSE_SECONDS
// (headless self-close time) and SUSHI_SIM_AD_LOAD_ERROR (every load fails with that code).
PlatformSdks& installPlatformSdks(host::Engine& engine);

}  // namespace platform
