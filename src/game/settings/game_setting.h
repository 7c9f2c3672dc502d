#pragma once
// The developers' switches for a build and for test runs, and the debug overlay.
//
// At creation it switches the game's log output (off unless Build.hideDebug is cleared, or the
// command line forced it on) and fixes the frame rate; when enabled and again when disabled it can
// wipe the preferences store; every frame it sets the time scale and can outline the UI control
// the tester pressed; the debug GUI hook draws the saved option and progress. Nothing in the game
// calls it.
//
// One registered instance survives scene loads; a later copy destroys its own node at creation.
// Reach it as GameSetting::Instance(). Records are read where they are used, so a change at run
// time shows at the next use; the log switch and the frame rate only at creation.

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/singleton.h"
#include "host/component.h"
#include "host/object.h"
#include "host/ui/outline.h"

namespace game {

class GameSetting final : public host::Component, public Singleton<GameSetting> {
 public:
  // Which bounds an editor view draws; no operation of the game reads it.
  enum class DrawBounds : std::int32_t { None = 0, Mesh = 1, Renderer = 2 };

  struct BuildClass {
    bool hideDebug = true;    // the game's log output off
    bool fixFrame = true;     // vertical sync off and the frame rate fixed at frameRate
    std::int32_t frameRate = 30;  // frames per second
  };

  struct TestClass {
    bool visuableSelect = false;  // outline the UI control each press selects
    bool cleanData = false;       // delete the whole preferences store when enabled and when disabled
    bool logWindow = false;       // show the debug overlay
    bool speedChange = false;     // run the game clock at gameSpeed
    float gameSpeed = 1.0f;       // time scale while speedChange is set
  };

  // Editor-time options; no operation of the game reads them.
  struct EditorClass {
    bool displayViewport = false;
    DrawBounds drawBounds = DrawBounds::None;
  };

  // The overlay: font size and line height in pixels, the corner's distance from the top left.
  static constexpr int kOverlayFontSize = 32;
  static constexpr float kOverlayLineHeight = 36;
  static constexpr float kOverlayMargin = 32;
  static constexpr std::size_t kOverlayLineCount = 5;

  BuildClass Build;
  TestClass Test;
  EditorClass Editor;
  // The outline last added by the click marker; none before the first marked press.
  host::Ref<host::Outline> outline;

  // The overlay's lines, without the blank each label puts in front: the saved vibration option,
  // level, money, play count and the first launch's date, read fresh at every call.
  static std::array<std::string, kOverlayLineCount> OverlayLines();
  // Short date, then long time, of the culture-neutral form: "MM/dd/yyyy HH:mm:ss".
  static std::string GeneralDateTimeText(std::chrono::sys_seconds time);

  std::string_view typeName() const override { return "GameSetting"; }
  void describeFields(host::FieldVisitor& v) override;
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onUpdate() override;
  void onDebugGui() override;

 private:
  void cleanDataIfAsked() const;
  void markSelected();
};

}  // namespace game
