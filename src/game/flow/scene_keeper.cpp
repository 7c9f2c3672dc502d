#include "game/flow/scene_keeper.h"

#include <cmath>

#include "game/device/device_func.h"
#include "game/device/extended_system.h"
#include "game/flow/master_data.h"
#include "game/input/input_setting.h"
#include "game/play/play_manager.h"
#include "game/services/ad_manager.h"
#include "host/component_registry.h"
#include "host/engine.h"
#include "host/log.h"
#include "host/random.h"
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

void requestAd(void (AdManager::*show)()) {
  if (AdManager* ads = AdManager::Instance()) (ads->*show)();
}

}  // namespace

void SceneKeeper::onCreate() {
  background_ = engine().scene().findByTag("Background");
  basis_ = node().child("Basis");
  start_ = node().child("Start");
  play_ = node().child("Play");
  retry_ = node().child("Retry");
  clear_ = node().child("Clear");
  miss_ = node().child("Miss");
  playManager_ = node().getComponent<PlayManager>();
  if (auto* scaler = node().getComponent<host::CanvasScaler>()) ExtendedSystem::AdjustDisplay(*scaler);
}

void SceneKeeper::onFirstFrame() {
  if (MasterData::DataCheck()) MasterData::DataLoad();
  start(StartProcess());
}

void SceneKeeper::onUpdate() {
  if (engine().app().platform() == host::PlatformKind::Android && engine().input().backKeyDown()) engine().app().quit();
}

void SceneKeeper::onBackground(bool paused) {
  if (paused) MasterData::DataSave();
}

void SceneKeeper::onQuit() { MasterData::DataSave(); }

void SceneKeeper::ShowVibration(host::Node& vibration) {
  vibration.child("On")->setActive(MasterData::ConfigClass::vibration);
  vibration.child("Off")->setActive(!MasterData::ConfigClass::vibration);
}

host::Sequence SceneKeeper::StartProcess() {
  host::Log::write("StartProcess");
  MasterData::DataSave();
  const host::NodeRef anotherGame = start_->find("AnotherGame");
  const host::NodeRef vibration = start_->find("Vibration");
  ShowVibration(*vibration);
  basis_->find("Process/Level")->getComponent<host::Text>()->setText("Level " +
                                                                     std::to_string(MasterData::PlayerClass::level));
  basis_->find("Money")->getComponent<host::Text>()->setText(std::to_string(MasterData::PlayerClass::money));
  requestAd(&AdManager::ShowBanner);
  if (MasterData::PlayerClass::playNum > 0 && MasterData::PlayerClass::playNum % 2 == 0)
    requestAd(&AdManager::ShowInterstitial);
  playManager_->StageInitialize(MasterData::PlayerClass::level);
  start_->setActive(true);
  for (;;) {
    if (tapped(anotherGame.get())) {
      engine().app().openUrl(anotherGameUrl);
    } else if (tapped(vibration.get())) {
      MasterData::ConfigClass::vibration = !MasterData::ConfigClass::vibration;
      ShowVibration(*vibration);
      if (MasterData::ConfigClass::vibration) DeviceFunc::Vibrate(DeviceFunc::VibrateType::Long);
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
  const host::NodeRef submit = retry_->find("Submit");
  const host::NodeRef cancel = retry_->find("Cancel");
  auto* count = retry_->find("Count/Num")->getComponent<host::Text>();
  auto* gage = retry_->find("Count/Gage")->getComponent<host::Image>();
  const float fill = basis_->find("Process/Gage")->getComponent<host::Image>()->fillAmount();
  retry_->find("Information/Percentage")
      ->getComponent<host::Text>()
      ->setText(std::to_string(static_cast<std::int32_t>(fill * 100.0f)) + "%");
  retry_->setActive(true);
  float time = 0;
  const float stepTime = 10;
  for (;;) {
    if (tapped(submit.get())) {
      requestAd(&AdManager::ShowRewarded);
      start(PlayProcess());
      retry_->setActive(false);
      co_return;
    }
    if (tapped(cancel.get())) {
      start(StartProcess());
      retry_->setActive(false);
      co_return;
    }
    if (time >= stepTime) {
      start(MissProcess());
      retry_->setActive(false);
      co_return;
    }
    count->setText(std::to_string(static_cast<std::int32_t>(std::ceil(stepTime - time))));
    gage->setFillAmount(time / stepTime);
    time += engine().clock().deltaTime();
    co_yield host::nextFrame;
  }
}

host::Sequence SceneKeeper::ClearProcess() {
  host::Log::write("ClearProcess");
  MasterData::DataSave();
  MasterData::AddSaturating(MasterData::PlayerClass::level, 1);
  clear_->setActive(true);
  host::Node& confetti = engine().resources().instantiate("Effect/Confetti", &node());
  confetti.setLocalPosition({0, static_cast<float>(-engine().app().screenHeight()) / 2, 0});
  const host::NodeRef confettiRef(&confetti);
  co_yield host::seconds(2);
  if (confettiRef) engine().scene().destroy(*confettiRef);
  clear_->setActive(false);
  const std::int32_t n = host::Random::instance().range(1, 4);
  if (auto sprite = engine().resources().loadSprite("Image/background" + std::to_string(n)))
    if (auto* image = background_->getComponentInChildren<host::Image>()) image->setSprite(sprite);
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

void registerFlowComponents() { host::ComponentRegistry::instance().add<SceneKeeper>("SceneKeeper"); }

}  // namespace game
