#include "game/flow/scene_keeper.h"

#include <cmath>

#include "game/device/device_func.h"
#include "game/device/extended_system.h"
#include "game/device/sound_func.h"
#include "game/flow/master_data.h"
#include "game/input/input_setting.h"
#include "game/localize/localize_setting.h"
#include "game/motion/ui_pops.h"
#include "game/motion/ui_standby.h"
#include "game/play/play_manager.h"
#include "game/services/ad_manager.h"
#include "host/component_registry.h"
#include "host/engine.h"
#include "host/log.h"
#include "host/prefs_store.h"
#include "host/random.h"
#include "host/render/particle_system.h"
#include "host/scene_binder.h"
#include "host/ui/canvas.h"
#include "host/ui/canvas_scaler.h"
#include "host/ui/image.h"
#include "host/ui/text.h"

namespace game {
namespace {

host::Engine& engine() { return host::Engine::current(); }

bool tapped(const host::Node* target) {
  InputSetting* input = InputSetting::Instance();
  return input && input->TapInput(target);
}

// "Level 7" in the player's language: the keyword table's "Level" word, English without one.
std::string LevelLabel(std::int32_t level) {
  std::string word = LocalizeSetting::Keyword("Level").value_or("");
  if (word.empty()) word = "Level";
  return word + " " + std::to_string(level);
}

void requestAd(void (AdManager::*show)()) {
  if (AdManager* ads = AdManager::Instance()) (ads->*show)();
}

}  // namespace

void SceneKeeper::onCreate() {
  const host::SceneBinder bind(*this);
  background_ = &bind.componentBelow<host::Image>(bind.tagged("Background"));
  basis_ = &bind.node(node(), "Basis");
  start_ = &bind.node(node(), "Start");
  play_ = &bind.node(node(), "Play");
  retry_ = &bind.node(node(), "Retry");
  clear_ = &bind.node(node(), "Clear");
  miss_ = &bind.node(node(), "Miss");
  playManager_ = &bind.component<PlayManager>(node());
  levelText_ = &bind.component<host::Text>(*basis_, "Process/Level");
  moneyText_ = &bind.component<host::Text>(*basis_, "Money");
  anotherGame_ = &bind.component<host::Selectable>(*start_, "AnotherGame");
  vibration_ = OptionSwitch::Bind(bind, *start_, "Vibration");
  sound_ = OptionSwitch::Bind(bind, *start_, "Sound");
  submit_ = &bind.component<host::Selectable>(*retry_, "Submit");
  cancel_ = &bind.component<host::Selectable>(*retry_, "Cancel");
  countText_ = &bind.component<host::Text>(*retry_, "Count/Num");
  countGage_ = &bind.component<host::Image>(*retry_, "Count/Gage");
  percentageText_ = &bind.component<host::Text>(*retry_, "Information/Percentage");
  startTitle_ = &bind.node(*start_, "Title");
  tapToStart_ = &bind.node(*start_, "TapToStart");
  const char* retryContent[] = {"Title", "Count", "Information", "Cancel"};
  for (std::size_t i = 0; i < std::size(retryContent_); ++i) retryContent_[i] = &bind.node(*retry_, retryContent[i]);
  clearBanner_ = &bind.node(*clear_, "Banner");
  earnedText_ = &bind.component<host::Text>(*clear_, "Earned/Num");
  nextLevelText_ = &bind.component<host::Text>(*clear_, "Next/Num");
  missTitle_ = &bind.node(*miss_, "Miss");
  tryAgain_ = &bind.node(*miss_, "TapToReturn");
  missProgressText_ = &bind.component<host::Text>(*miss_, "Progress/Percentage");
  ExtendedSystem::AdjustDisplay(bind.component<host::CanvasScaler>(node()));
}

void SceneKeeper::onFirstFrame() {
  // A store that could not read its file yet (another process's lock) reads it later, before it
  // writes anything: the progress is then loaded at once, inside that save, so that no save of
  // this session's first-run defaults follows.
  engine().prefs().setOnLateRecord([] {
    if (MasterData::DataCheck()) MasterData::DataLoad();
  });
  if (MasterData::DataCheck()) MasterData::DataLoad();
  start(StartProcess());
}

void SceneKeeper::ShowRecord() {
  vibration_.Show(MasterData::ConfigClass::vibration);
  sound_.Show(MasterData::ConfigClass::sound);
  levelText_->setText(LevelLabel(MasterData::PlayerClass::level));
  moneyText_->setText(std::to_string(MasterData::PlayerClass::money));
}

void SceneKeeper::onUpdate() {
  if (const std::uint32_t reads = engine().prefs().lateRecordsRead(); reads != lateRecordsShown_) {
    lateRecordsShown_ = reads;
    ShowRecord();
    // On the start screen the stage is still the one of the level before the record arrived.
    if (start_->activeSelf()) playManager_->StageInitialize(MasterData::PlayerClass::level);
  }
  if (engine().app().platform() == host::PlatformKind::Android && engine().input().backKeyDown()) engine().app().quit();
}

void SceneKeeper::onBackground(bool paused) {
  if (paused) MasterData::DataSave();
}

void SceneKeeper::onQuit() { MasterData::DataSave(); }

SceneKeeper::OptionSwitch SceneKeeper::OptionSwitch::Bind(const host::SceneBinder& bind, host::Node& panel,
                                                          const std::string& path) {
  return {.button = &bind.component<host::Selectable>(panel, path),
          .onPicture = &bind.node(panel, path + "/On"),
          .offPicture = &bind.node(panel, path + "/Off")};
}

void SceneKeeper::OptionSwitch::Show(bool on) const {
  onPicture->setActive(on);
  offPicture->setActive(!on);
}

bool SceneKeeper::pressed(const host::Ref<host::Selectable>& button) {
  if (!tapped(&button->node())) return false;
  SoundFunc::PlaySound(SoundFunc::kButton);
  start(SystemFunc::Punch(&button->node(), {0.12f, -0.15f, 0}, 0.25f));
  return true;
}

std::string SceneKeeper::ProgressText() const {
  // The share of the count placed, cut to a whole per cent. Not the progress gauge's fill: its
  // eased steps end a hair below the exact share (25 of 50 would show 49%).
  const PlayManager::StatusClass& status = playManager_->Status;
  const std::int32_t percent = status.requiredNum > 0 ? status.sushiNum * 100 / status.requiredNum : 0;
  return std::to_string(percent) + "%";
}

host::Sequence SceneKeeper::CountUpEarned(std::int32_t earned) {
  for (float time = 0; time < kCountUpSeconds; time += engine().clock().deltaTime()) {
    // Eased out, so the last figures settle rather than stop.
    const float u = time / kCountUpSeconds;
    earnedText_->setText("+" + std::to_string(static_cast<std::int32_t>(static_cast<float>(earned) * (1 - (1 - u) * (1 - u)))));
    co_yield host::nextFrame;
  }
  earnedText_->setText("+" + std::to_string(earned));
  SoundFunc::PlaySound(SoundFunc::kMoney);
  start(SystemFunc::Punch(&earnedText_->node(), {0.3f, 0.3f, 0}, 0.3f));
}

host::Sequence SceneKeeper::StartProcess() {
  host::Log::write("StartProcess");
  MasterData::DataSave();
  ShowRecord();
  SoundFunc::PlayMusic(SoundFunc::kMusic);
  requestAd(&AdManager::ShowBanner);
  if (MasterData::PlayerClass::playNum > 0 && MasterData::PlayerClass::playNum % 2 == 0)
    requestAd(&AdManager::ShowInterstitial);
  playManager_->StageInitialize(MasterData::PlayerClass::level);
  stageStartMoney_ = MasterData::PlayerClass::money;
  anotherGame_->node().setActive(!anotherGameUrl.empty());
  start_->setActive(true);
  start(SystemFunc::PopIn(startTitle_, 0.45f));
  start(SystemFunc::UiStandby(tapToStart_, SystemFunc::UiStandbyType::Expand));
  for (;;) {
    if (pressed(anotherGame_)) {
      engine().app().openUrl(anotherGameUrl);
    } else if (pressed(vibration_.button)) {
      MasterData::ConfigClass::vibration = !MasterData::ConfigClass::vibration;
      vibration_.Show(MasterData::ConfigClass::vibration);
      if (MasterData::ConfigClass::vibration) DeviceFunc::Vibrate(DeviceFunc::VibrateType::Long);
    } else if (tapped(&sound_.button->node())) {
      // Switched first, so that turning sound off is silent and turning it on clicks.
      MasterData::ConfigClass::sound = !MasterData::ConfigClass::sound;
      sound_.Show(MasterData::ConfigClass::sound);
      start(SystemFunc::Punch(&sound_.button->node(), {0.12f, -0.15f, 0}, 0.25f));
      if (MasterData::ConfigClass::sound) {
        SoundFunc::PlaySound(SoundFunc::kButton);
        SoundFunc::PlayMusic(SoundFunc::kMusic);
      } else {
        SoundFunc::StopMusic();
      }
    } else if (tapped(nullptr)) {
      SoundFunc::PlaySound(SoundFunc::kStart);
      start(PlayProcess());
      start_->setActive(false);
      co_return;
    }
    co_yield host::nextFrame;
  }
}

host::Sequence SceneKeeper::PlayProcess() {
  host::Log::write("PlayProcess");
  MasterData::DataSave();
  MasterData::AddSaturating(MasterData::PlayerClass::playNum, 1);
  // After a continue the play's loop goes on from where the offer held it.
  SoundFunc::PlayMusic(SoundFunc::kPlayMusic);
  play_->setActive(true);
  co_yield playManager_->PlayGame();
  play_->setActive(false);
  if (playManager_->Status.conditionType == PlayManager::ConditionType::Failure)
    start(RetryProcess());
  else if (playManager_->Status.conditionType == PlayManager::ConditionType::Success)
    start(ClearProcess());
}

host::Sequence SceneKeeper::RetryProcess() {
  host::Log::write("RetryProcess");
  MasterData::DataSave();
  percentageText_->setText(ProgressText());
  SoundFunc::PauseMusic();
  SoundFunc::PlaySound(SoundFunc::kOffer);
  retry_->setActive(true);
  for (const host::NodeRef& part : retryContent_) start(SystemFunc::PopIn(part));
  start(SystemFunc::UiStandby(&submit_->node(), SystemFunc::UiStandbyType::Expand));
  float time = 0;
  const float stepTime = 10;
  std::int32_t shown = 0;
  for (;;) {
    if (pressed(submit_)) {
      requestAd(&AdManager::ShowRewarded);
      start(PlayProcess());
      retry_->setActive(false);
      co_return;
    }
    if (pressed(cancel_)) {
      start(StartProcess());
      retry_->setActive(false);
      co_return;
    }
    if (time >= stepTime) {
      start(MissProcess());
      retry_->setActive(false);
      co_return;
    }
    const auto left = static_cast<std::int32_t>(std::ceil(stepTime - time));
    if (left != shown) {
      // The number pulses as each second begins; the last few tick too.
      if (left <= kTickingSeconds) SoundFunc::PlaySound(SoundFunc::kCountdown);
      start(SystemFunc::Punch(&countText_->node(), {0.35f, 0.35f, 0}, 0.4f));
    }
    shown = left;
    countText_->setText(std::to_string(left));
    countGage_->setFillAmount(time / stepTime);
    time += engine().clock().deltaTime();
    co_yield host::nextFrame;
  }
}

host::Sequence SceneKeeper::ClearProcess() {
  host::Log::write("ClearProcess");
  MasterData::DataSave();
  MasterData::AddSaturating(MasterData::PlayerClass::level, 1);
  SoundFunc::StopMusic();
  SoundFunc::PlaySound(SoundFunc::kClear);
  nextLevelText_->setText(std::to_string(MasterData::PlayerClass::level));
  earnedText_->setText("+0");
  clear_->setActive(true);
  start(SystemFunc::PopIn(clearBanner_, 0.45f));
  start(CountUpEarned(std::max(0, MasterData::PlayerClass::money - stageStartMoney_)));
  // Confetti falls from just above the top edge, whatever the screen's size: the canvas is
  // centred on the screen, so its top is half its height above this node.
  host::Node& confetti = engine().resources().instantiate("Effect/Confetti", &node());
  host::SceneBinder(*this).componentBelow<host::ParticleSystem>(confetti);
  const auto* canvas = node().getComponent<host::Canvas>();
  confetti.setLocalPosition({0, canvas ? canvas->size().y / 2 : 0, 0});
  const host::NodeRef confettiRef(&confetti);
  co_yield host::seconds(2);
  if (confettiRef) engine().scene().destroy(*confettiRef);
  clear_->setActive(false);
  const std::int32_t n = host::Random::instance().range(1, 4);
  if (auto sprite = engine().resources().loadSprite("Image/background" + std::to_string(n)))
    background_->setSprite(sprite);
  start(StartProcess());
}

host::Sequence SceneKeeper::MissProcess() {
  host::Log::write("MissProcess");
  MasterData::DataSave();
  SoundFunc::PlaySound(SoundFunc::kGameOver);
  missProgressText_->setText(ProgressText());
  miss_->setActive(true);
  start(SystemFunc::PopIn(missTitle_, 0.45f));
  start(SystemFunc::UiStandby(tryAgain_, SystemFunc::UiStandbyType::Expand));
  for (;;) {
    if (tapped(nullptr)) {
      miss_->setActive(false);
      co_yield host::nextFrame;
      start(StartProcess());
      co_return;
    }
    co_yield host::nextFrame;
  }
}

void registerFlowComponents() {
  host::ComponentRegistry::instance().add<SceneKeeper>("SceneKeeper");
  host::ComponentRegistry::instance().add<MasterData>("MasterData");
}

}  // namespace game
