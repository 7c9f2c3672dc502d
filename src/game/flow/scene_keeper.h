#pragma once
// The screen flow: start, play, retry (the continue offer), clear and miss, one sequence each,
// exactly one running at a time. The only place that loads and saves the record, raises the
// level and the play count, switches the vibration and sound options, asks for ads and
// starts and stops the music.

#include <cstdint>
#include <string>

#include "host/component.h"
#include "host/field_visitor.h"
#include "host/node.h"
#include "host/scene_binder.h"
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
  // Closing the application or sending it to the background saves the record first, so a
  // level-up, money earned or a switched option is not lost with the process.
  void onBackground(bool paused) override;
  void onQuit() override;

  host::Sequence StartProcess();
  host::Sequence PlayProcess();
  host::Sequence RetryProcess();
  host::Sequence ClearProcess();
  host::Sequence MissProcess();

  // The maker's store page opened by "AnotherGame"; designer-set. Empty (no page to offer) hides
  // the button.
  std::string anotherGameUrl;

 private:
  // The continue offer ticks as each of its last seconds begins.
  static constexpr std::int32_t kTickingSeconds = 3;
  // Seconds the clear screen's money takes to count up.
  static constexpr float kCountUpSeconds = 1.0f;

  // A tap on one of the screens' buttons: it clicks and squashes.
  bool pressed(const host::Ref<host::Selectable>& button);
  // The stage's share placed, cut to a whole per cent, as "64%".
  std::string ProgressText() const;
  // Counts the clear screen's money up from 0 to what the stage earned.
  host::Sequence CountUpEarned(std::int32_t earned);

  // An option's switch on the start screen ("Vibration", "Sound"): its "On" and "Off" pictures show it.
  struct OptionSwitch {
    host::Ref<host::Selectable> button;
    host::NodeRef onPicture, offPicture;
    static OptionSwitch Bind(const host::SceneBinder& bind, host::Node& panel, const std::string& path);
    void Show(bool on) const;
  };

  // The option switches, level and money as the record holds them.
  void ShowRecord();
  // lateRecordsRead() of the store when ShowRecord last ran for it.
  std::uint32_t lateRecordsShown_ = 0;

  // Scene dependencies, bound at creation (host::SceneBinder); paths below the named panel.
  host::Ref<host::Image> background_;  // on or below the node tagged "Background": changed after each clear
  host::NodeRef basis_, start_, play_, retry_, clear_, miss_;  // the panels, direct children of this node
  host::Ref<PlayManager> playManager_;                         // on this node
  host::Ref<host::Text> levelText_, moneyText_;                // basis: "Process/Level", "Money"
  host::Ref<host::Selectable> anotherGame_;                    // start: "AnotherGame"
  OptionSwitch vibration_, sound_;                             // start: "Vibration", "Sound"
  host::Ref<host::Selectable> submit_, cancel_;                // retry: "Submit", "Cancel"
  host::Ref<host::Text> countText_;                            // retry: "Count/Num"
  host::Ref<host::Image> countGage_;                           // retry: "Count/Gage"
  host::Ref<host::Text> percentageText_;                       // retry: "Information/Percentage"
  host::NodeRef startTitle_, tapToStart_;                      // start: "Title", "TapToStart"
  host::NodeRef retryContent_[4];              // retry: "Title", "Count", "Information", "Cancel": pop in
  host::NodeRef clearBanner_;                  // clear: "Banner", the panel the title reads on
  host::Ref<host::Text> earnedText_;           // clear: "Earned/Num"
  host::Ref<host::Text> nextLevelText_;        // clear: "Next/Num"
  host::NodeRef missTitle_, tryAgain_;         // miss: "Miss", "TapToReturn"
  host::Ref<host::Text> missProgressText_;     // miss: "Progress/Percentage"
  // The money when the current stage was built: what a clear shows as earned is the rest.
  std::int32_t stageStartMoney_ = 0;
};

void registerFlowComponents();

}  // namespace game
