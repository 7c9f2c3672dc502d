#include "game/flow/scene_keeper.h"

#include <cmath>

#include "game/device/device_func.h"
#include "game/device/extended_system.h"
#include "game/device/sound_func.h"
#include "game/flow/master_data.h"
#include "game/input/input_setting.h"
#include "game/play/play_manager.h"
#include "game/services/ad_manager.h"
#include "host/component_registry.h"
#include "host/engine.h"
#include "host/log.h"
#include "host/random.h"
#include "host/render/particle_system.h"
#include "host/scene_binder.h"
#include "host/ui/canvas.h"
#include "host/ui/canvas_scaler.h"
#include "host/ui/image.h"
#include "host/ui/text.h"
#include "host/ui/ui_rect.h"

namespace game {
namespace {

host::Engine& engine() { return host::Engine::current(); }

bool tapped(const host::Node* target) {
  InputSetting* input = InputSetting::Instance();
  return input && input->TapInput(target);
}

// A tap on one of the screens' buttons, with its click.
bool pressed(const host::Node* button) {
  if (!tapped(button)) return false;
  SoundFunc::PlaySound(SoundFunc::kButton);
  return true;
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
  ExtendedSystem::AdjustDisplay(bind.component<host::CanvasScaler>(node()));
}

void SceneKeeper::onFirstFrame() {
  if (MasterData::DataCheck()) MasterData::DataLoad();
  start(StartProcess());
}

void SceneKeeper::onUpdate() {
  if (engine().app().platform() == host::PlatformKind::Android && engine().input().backKeyDown()) engine().app().quit();
}

void SceneKeeper::onLateUpdate() {
  const AdManager* ads = AdManager::Instance();
  const auto* canvas = node().getComponent<host::Canvas>();
  const float inset = ads && canvas ? ads->BannerHeight() / canvas->scaleFactor() : 0;
  if (inset == bannerInset_) return;
  const float rise = inset - bannerInset_;
  for (const host::NodeRef& panel : {start_, play_, retry_, clear_, miss_}) {
    auto* rect = panel->getComponent<host::UiRect>();
    rect->setSizeDelta(rect->sizeDelta() - host::Vec2{0, rise});
    rect->setAnchoredPosition(rect->anchoredPosition() + host::Vec2{0, rise * (1 - rect->pivot().y)});
  }
  bannerInset_ = inset;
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

host::Sequence SceneKeeper::StartProcess() {
  host::Log::write("StartProcess");
  MasterData::DataSave();
  vibration_.Show(MasterData::ConfigClass::vibration);
  sound_.Show(MasterData::ConfigClass::sound);
  SoundFunc::PlayMusic();
  levelText_->setText("Level " + std::to_string(MasterData::PlayerClass::level));
  moneyText_->setText(std::to_string(MasterData::PlayerClass::money));
  requestAd(&AdManager::ShowBanner);
  if (MasterData::PlayerClass::playNum > 0 && MasterData::PlayerClass::playNum % 2 == 0)
    requestAd(&AdManager::ShowInterstitial);
  playManager_->StageInitialize(MasterData::PlayerClass::level);
  start_->setActive(true);
  for (;;) {
    if (pressed(&anotherGame_->node())) {
      engine().app().openUrl(anotherGameUrl);
    } else if (pressed(&vibration_.button->node())) {
      MasterData::ConfigClass::vibration = !MasterData::ConfigClass::vibration;
      vibration_.Show(MasterData::ConfigClass::vibration);
      if (MasterData::ConfigClass::vibration) DeviceFunc::Vibrate(DeviceFunc::VibrateType::Long);
    } else if (tapped(&sound_.button->node())) {
      // Switched first, so that turning sound off is silent and turning it on clicks.
      MasterData::ConfigClass::sound = !MasterData::ConfigClass::sound;
      sound_.Show(MasterData::ConfigClass::sound);
      if (MasterData::ConfigClass::sound) {
        SoundFunc::PlaySound(SoundFunc::kButton);
        SoundFunc::PlayMusic();
      } else {
        SoundFunc::StopMusic();
      }
    } else if (tapped(nullptr)) {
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
  SoundFunc::PlayMusic();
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
  // The share of the count placed, cut to a whole per cent. Not the progress gauge's fill: its
  // eased steps end a hair below the exact share (25 of 50 would show 49%).
  const PlayManager::StatusClass& status = playManager_->Status;
  const std::int32_t percent = status.requiredNum > 0 ? status.sushiNum * 100 / status.requiredNum : 0;
  percentageText_->setText(std::to_string(percent) + "%");
  SoundFunc::StopMusic();
  retry_->setActive(true);
  float time = 0;
  const float stepTime = 10;
  std::int32_t shown = 0;
  for (;;) {
    if (pressed(&submit_->node())) {
      requestAd(&AdManager::ShowRewarded);
      start(PlayProcess());
      retry_->setActive(false);
      co_return;
    }
    if (pressed(&cancel_->node())) {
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
    if (left != shown && left <= kTickingSeconds) SoundFunc::PlaySound(SoundFunc::kCountdown);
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
  clear_->setActive(true);
  host::Node& confetti = engine().resources().instantiate("Effect/Confetti", &node());
  host::SceneBinder(*this).componentBelow<host::ParticleSystem>(confetti);
  confetti.setLocalPosition({0, static_cast<float>(-engine().app().screenHeight()) / 2, 0});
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
  miss_->setActive(true);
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
