#include "platform/platform_sdks.h"

#include <charconv>
#include <cstdlib>

#include "host/engine.h"
#include "host/log.h"
#include "platform/desktop_ad_mediation.h"
#include "platform/desktop_attribution.h"
#include "platform/desktop_native_messages.h"
#include "platform/desktop_vibrator.h"
#include "platform/simulated_ad_screen.h"
#include "platform/simulated_attribution.h"
#include "platform/simulated_native_messages.h"
#include "platform/simulated_vibrator.h"

namespace platform {
namespace {

SdkSet desktopSet(std::filesystem::path dataDir) {
  return SdkSet{
      .ads = std::make_unique<DesktopAdMediation>(),
      .analytics = std::make_unique<DesktopAttribution>(std::move(dataDir)),
      .vibrator = std::make_unique<DesktopVibrator>(),
      .nativeMessages = std::make_unique<DesktopNativeMessages>(),
  };
}

// A number from the environment; unset leaves `value` alone, a malformed one is reported and ignored.
template <class T>
void readEnvironment(const char* variable, T& value) {
  const char* text = std::getenv(variable);
  if (!text || !*text) return;
  T parsed{};
  const char* end = text + std::char_traits<char>::length(text);
  const auto [stop, ec] = std::from_chars(text, end, parsed);
  if (ec != std::errc{} || stop != end) {
    host::Log::error(std::string(variable) + ": \"" + text + "\" is not a number; ignored");
    return;
  }
  value = parsed;
}

}  // namespace

PlatformSdks::PlatformSdks(const std::function<SdkSet(NativeMessageChannel&)>& build) : sdks_(build(channel_)) {}

PlatformSdks& PlatformSdks::current() {
  if (host::Engine::exists())
    if (auto* installed = host::Engine::current().findModule<PlatformSdks>()) return *installed;
  // Desktop adapters hold no state that one engine could leak into the next: nothing loads, no
  // event is ever sent, no file is written.
  static PlatformSdks fallback([](NativeMessageChannel&) { return desktopSet({}); });
  return fallback;
}

void PlatformSdks::beforeUpdates(host::Engine& engine) {
  sdks_.ads->deliverEvents(engine.clock().timeExact());
  channel_.deliver(engine.scene());
}

PlatformSdks& installDesktopSdks(host::Engine& engine) {
  const std::filesystem::path dataDir = engine.config().dataDir;
  auto& module = engine.addModule(
      std::make_unique<PlatformSdks>([&](NativeMessageChannel&) { return desktopSet(dataDir); }));
  return static_cast<PlatformSdks&>(module);
}

SimulatedPhone installSimulatedPhoneSdks(host::Engine& engine, SimulatedAdConfig adConfig) {
  // Rendered runs show the ads on screen and leave closing them to the player.
  const bool rendered = engine.config().mode != host::RunMode::Headless;
  if (rendered) adConfig.selfClosing = false;
  SimulatedAdMediation* ads = nullptr;
  SimulatedAttribution* analytics = nullptr;
  SimulatedVibrator* vibrator = nullptr;
  SimulatedNativeMessages* nativeMessages = nullptr;
  auto module = std::make_unique<PlatformSdks>([&](NativeMessageChannel& channel) {
    auto a = std::make_unique<SimulatedAdMediation>(std::move(adConfig));
    auto b = std::make_unique<SimulatedAttribution>();
    auto c = std::make_unique<SimulatedVibrator>();
    auto d = std::make_unique<SimulatedNativeMessages>(channel);
    ads = a.get(), analytics = b.get(), vibrator = c.get(), nativeMessages = d.get();
    return SdkSet{std::move(a), std::move(b), std::move(c), std::move(d)};
  });
  auto& sdks = static_cast<PlatformSdks&>(engine.addModule(std::move(module)));
  if (rendered) SimulatedAdScreen::create(engine, *ads);
  return SimulatedPhone{sdks, *ads, *analytics, *vibrator, *nativeMessages};
}

PlatformSdks& installPlatformSdks(host::Engine& engine) {
  if (engine.app().platform() == host::PlatformKind::Desktop) return installDesktopSdks(engine);
  SimulatedAdConfig ads;
  readEnvironment("SUSHI_SIM_AD_LOAD_SECONDS", ads.loadSeconds);
  readEnvironment("SUSHI_SIM_AD_CLOSE_SECONDS", ads.selfCloseSeconds);
  readEnvironment("SUSHI_SIM_AD_LOAD_ERROR", ads.failEveryLoadWith);
  return installSimulatedPhoneSdks(engine, ads).sdks;
}

}  // namespace platform
