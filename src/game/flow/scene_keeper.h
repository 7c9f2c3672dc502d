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

  // The maker's store page opened by "AnotherGame"; designer-set.
  std::string anotherGameUrl = "https://example.com/sushi-conveyor/more-games";

 private:
  // The continue offer ticks as each of its last seconds begins.
  static constexpr std::int32_t kTickingSeconds = 3;

  // The "On" and "Off" pictures below an option's switch ("Vibration", "Sound") show it.
  static void ShowSwitch(host::Node& option, bool on);

  host::NodeRef background_;
  host::NodeRef basis_, start_, play_, retry_, clear_, miss_;
  host::Ref<PlayManager> playManager_;
};

void registerFlowComponents();

}  // namespace game
