#pragma once
// What the simulated ad network shows in rendered runs, drawn with the host's UI on a canvas of
// its own above the game's: a full-screen placeholder ("Advertisement", with a close control) while
// an interstitial or rewarded ad is on screen, and a strip at the bottom of the screen, in the
// banner's background colour, while a banner is shown. A press on the close control closes the
// ad; a press anywhere else on it counts as a click on the ad. Presses on the placeholder never
// reach the game's own controls, as the UI's event system selects the topmost control.

#include <string_view>

#include "host/component.h"
#include "host/node.h"

namespace host {
class Engine;
}

namespace platform {

class SimulatedAdMediation;

class SimulatedAdScreen final : public host::Component {
 public:
  static constexpr const char* kNodeName = "SimulatedAdScreen";

  // Builds the screen on a root node of its own, kept across scene loads. The network outlives
  // the component: the engine clears its scene before it lets go of its modules.
  static SimulatedAdScreen& create(host::Engine& engine, SimulatedAdMediation& ads);

  SimulatedAdScreen(SimulatedAdMediation& ads, host::NodeRef fullScreen, host::NodeRef close, host::NodeRef banner)
      : ads_(ads), fullScreen_(fullScreen), close_(close), banner_(banner) {}

  std::string_view typeName() const override { return "SimulatedAdScreen"; }
  void onUpdate() override;

  // The nodes of the placeholder, for tests and tools: the full-screen ad, its close control and
  // the banner strip.
  host::Node* fullScreen() const { return fullScreen_.get(); }
  host::Node* closeControl() const { return close_.get(); }
  host::Node* bannerStrip() const { return banner_.get(); }

 private:
  SimulatedAdMediation& ads_;
  host::NodeRef fullScreen_;
  host::NodeRef close_;
  host::NodeRef banner_;
};

}  // namespace platform
