#include "game/settings/game_setting.h"

#include <cmath>
#include <cstdio>

#include "game/flow/master_data.h"
#include "host/engine.h"
#include "host/field_visitor.h"
#include "host/log.h"
#include "host/prefs_store.h"
#include "host/text_form.h"
#include "host/ui/debug_gui.h"
#include "host/ui/event_system.h"

namespace game {

void GameSetting::describeFields(host::FieldVisitor& v) {
  v.group("Build", [this](host::FieldVisitor& g) {
    g.field("hideDebug", Build.hideDebug);
    g.field("fixFrame", Build.fixFrame);
    g.field("frameRate", Build.frameRate);
  });
  v.group("Test", [this](host::FieldVisitor& g) {
    g.field("visuableSelect", Test.visuableSelect);
    g.field("cleanData", Test.cleanData);
    g.field("logWindow", Test.logWindow);
    g.field("speedChange", Test.speedChange);
    g.field("gameSpeed", Test.gameSpeed);
    if (!(Test.gameSpeed >= 0) || !std::isfinite(Test.gameSpeed)) g.invalid("gameSpeed", "a finite time scale of at least 0");
  });
  v.group("Editor", [this](host::FieldVisitor& g) {
    g.field("displayViewport", Editor.displayViewport);
    g.enumField("drawBounds", Editor.drawBounds, {"None", "Mesh", "Renderer"});
  });
}

void GameSetting::onCreate() {
  if (!RegisterOrDestroy()) return;
  if (!host::Log::forcedOn()) host::Log::setEnabled(!Build.hideDebug);
  if (Build.fixFrame) {
    host::Clock& clock = host::Engine::current().clock();
    clock.setVSyncCount(0);
    clock.setTargetFrameRate(Build.frameRate);
  }
}

// Enabling follows creation at once, before any component's first frame, so a wiped store is what
// the scene flow finds when it looks for saved progress.
void GameSetting::onEnable() { cleanDataIfAsked(); }

void GameSetting::onDisable() { cleanDataIfAsked(); }

void GameSetting::cleanDataIfAsked() const {
  if (!IsRegisteredInstance() || !Test.cleanData) return;
  host::PrefsStore& prefs = host::Engine::current().prefs();
  prefs.deleteAll();
  prefs.save();
}

void GameSetting::onUpdate() {
  if (!IsRegisteredInstance()) return;
  host::Engine& engine = host::Engine::current();
  // Every frame, so nothing else in the game can keep a different time scale.
  engine.clock().setTimeScale(Test.speedChange ? Test.gameSpeed : 1.0f);
  if (Test.visuableSelect && engine.input().pointerDown()) markSelected();
}

void GameSetting::markSelected() {
  if (!host::EventSystem::exists()) return;
  host::Node* selected = host::EventSystem::current().selected().get();
  if (!selected) return;
  if (host::Outline* previous = outline.get()) previous->node().scene()->destroy(*previous);
  host::Outline& marker = selected->addComponent<host::Outline>();
  marker.setEffectColor({0, 0, 0, 1});
  marker.setEffectDistance({5, 5});
  outline = &marker;
}

std::string GameSetting::GeneralDateTimeText(std::chrono::sys_seconds time) {
  const auto day = std::chrono::floor<std::chrono::days>(time);
  const std::chrono::year_month_day date{day};
  const std::chrono::hh_mm_ss clock{time - day};
  char text[32];
  std::snprintf(text, sizeof text, "%02u/%02u/%04d %02d:%02d:%02d", static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(date.year()), static_cast<int>(clock.hours().count()),
                static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count()));
  return text;
}

std::array<std::string, GameSetting::kOverlayLineCount> GameSetting::OverlayLines() {
  return {"Vibration:" + host::toText(MasterData::ConfigClass::vibration),
          "Level:" + std::to_string(MasterData::PlayerClass::level),
          "Money:" + std::to_string(MasterData::PlayerClass::money),
          "PlayNum:" + std::to_string(MasterData::PlayerClass::playNum),
          "StartDateTime:" + GeneralDateTimeText(MasterData::PlayerClass::startDateTime)};
}

void GameSetting::onDebugGui() {
  if (!IsRegisteredInstance() || !Test.logWindow) return;
  const auto lines = OverlayLines();
  const host::TextStyle style{kOverlayFontSize, {1, 1, 1, 1}};
  const float screenWidth = static_cast<float>(host::Engine::current().app().screenWidth());
  const host::GuiRect area{kOverlayMargin, kOverlayMargin, screenWidth / 2,
                           kOverlayLineHeight * static_cast<float>(lines.size())};
  host::DebugGui::box(area, "");
  host::DebugGui::beginArea(area);
  for (const std::string& line : lines) host::DebugGui::label(" " + line, style);
  host::DebugGui::endArea();
}

}  // namespace game
