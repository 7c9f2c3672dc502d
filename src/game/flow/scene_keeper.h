#pragma once
// The screen flow: start, play, retry (the continue offer), clear and miss, one sequence each,
// exactly one running at a time. The only place that loads and saves the record, raises the
// level and the play count, switches the vibration option and asks for ads.

#include <string>

#include "host/component.h"
#include "host/field_visitor.h"
#include "host/node.h"
#include "host/ui/image.h"
#include "host/ui/selectable.h"
#include "host/ui/text.h"

namespace game {

class PlayManager;

class SceneKeeper final : public host::Component {
 public:
  std::string_view typeName() const override { return "SceneKeeper"; }
  void describeFields(host::FieldVisitor& v) override { v.field("anotherGameUrl", anotherGameUrl); }
  void onCreate() override;
  void onFirstFrame() override;
  void onUpdate() override;
  // Keeps the screens' controls above the banner ad while one shows, as they keep to a phone's
  // safe area: each screen panel's bottom edge rises by the banner's height (its top stays), so
  // controls anchored at the bottom move up by that much. In the late update, after this frame's
  // screen sequences asked for the banner and before the frame is drawn.
  void onLateUpdate() override;
  // Closing the application or sending it to the background saves the record first, so a
  // level-up, money earned or a switched option is not lost with the process.
  void onBackground(bool paused) override;
  void onQuit() override;

  host::Sequence StartProcess();
  host::Sequence PlayProcess();
  host::Sequence RetryProcess();
  host::Sequence ClearProcess();
  host::Sequence MissProcess();

  // The maker's store page opened by "AnotherGame"; designer-set.
  std::string anotherGameUrl = "https://example.com/sushi-conveyor/more-games";

 private:
  // The "On" and "Off" pictures below "Vibration" show the option.
  void ShowVibration() const;

  // Scene dependencies, bound at creation (host::SceneBinder); paths below the named panel.
  host::Ref<host::Image> background_;  // on or below the node tagged "Background": changed after each clear
  host::NodeRef basis_, start_, play_, retry_, clear_, miss_;  // the panels, direct children of this node
  host::Ref<PlayManager> playManager_;                         // on this node
  host::Ref<host::Text> levelText_, moneyText_;                // basis: "Process/Level", "Money"
  host::Ref<host::Selectable> anotherGame_, vibration_;        // start: "AnotherGame", "Vibration"
  host::NodeRef vibrationOn_, vibrationOff_;                   // start: "Vibration/On", "Vibration/Off"
  host::Ref<host::Selectable> submit_, cancel_;                // retry: "Submit", "Cancel"
  host::Ref<host::Text> countText_;                            // retry: "Count/Num"
  host::Ref<host::Image> countGage_;                           // retry: "Count/Gage"
  host::Ref<host::Text> percentageText_;                       // retry: "Information/Percentage"
  float bannerInset_ = 0;  // canvas units the panels' bottom edges stand raised by
};

void registerFlowComponents();

}  // namespace game
