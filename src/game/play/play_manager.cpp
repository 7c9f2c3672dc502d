#include "game/play/play_manager.h"

#include <cmath>
#include <string>

#include "game/device/device_func.h"
#include "game/input/input_setting.h"
#include "game/motion/camera_shake.h"
#include "game/motion/particle_effects.h"
#include "game/motion/ui_tweens.h"
#include "game/motion/multi_coroutine.h"
#include "game/motion/transform_tweens.h"
#include "game/motion/value_conversions.h"
#include "host/component_registry.h"
#include "host/engine.h"
#include "host/log.h"
#include "host/physics/physics.h"
#include "host/physics/rigidbody.h"
#include "host/random.h"
#include "host/text_form.h"
#include "host/ui/text.h"

namespace game {
namespace {

using Setting = MasterData::SettingClass;

host::Engine& engine() { return host::Engine::current(); }

host::Color gageColor(std::int32_t tentionLevel) {
  return SystemFunc::ColorConvert(Setting::gageColorCode[static_cast<std::size_t>(tentionLevel - 1)]);
}

bool dragging() {
  InputSetting* input = InputSetting::Instance();
  return input && input->DrugInput(nullptr);
}

void vibrate(DeviceFunc::VibrateType type) {
  if (MasterData::ConfigClass::vibration) DeviceFunc::Vibrate(type);
}

// Instances an effect at the scene root on the world position of the piece's first child and
// hands it to ParticleDestroy.
void burst(host::Component& owner, const char* effect, host::Node& sushi) {
  host::Node& fx = engine().resources().instantiate(effect);
  const host::Node* anchor = sushi.children().empty() ? &sushi : sushi.children().front();
  fx.setPosition(anchor->position());
  owner.start(SystemFunc::ParticleDestroy(&fx));
}

}  // namespace

std::int32_t PlayManager::RequiredNum(std::int32_t level) {
  const float value = std::atan(static_cast<float>(level)) * static_cast<float>(Setting::maxNum) / 1.5707964f;
  return static_cast<std::int32_t>(std::nearbyint(value));  // the default rounding mode: halves to even
}

float PlayManager::MakingSpeed(std::int32_t tentionLevel) {
  return Setting::makeSpeed * (Setting::tentionRate * static_cast<float>(tentionLevel - 1) + 1.0f);
}

void PlayManager::onCreate() {
  player_ = engine().scene().findByTag("Player");
  play_ = node().child("Play");
  basis_ = node().child("Basis");
}

void PlayManager::PutPlayerAtRest() {
  player_->setPosition(kRestPosition);
  player_->setForward(kRestForward);
}

void PlayManager::StageInitialize(std::int32_t level) {
  host::Log::write("StageInitialize(" + std::to_string(level) + ")");
  Status.sushiNum = 0;
  Status.requiredNum = RequiredNum(MasterData::PlayerClass::level);
  Status.tentionLevel = 1;
  play_->find("Tention/Level")->getComponent<host::Text>()->setText(std::to_string(Status.tentionLevel));
  auto* tension = play_->find("Tention/Gage")->getComponent<host::Image>();
  tension->setFillAmount(0);
  tension->setColor(gageColor(Status.tentionLevel));
  basis_->find("Process/Gage")->getComponent<host::Image>()->setFillAmount(0);
  if (Status.moveEnumerator) {
    stop(*Status.moveEnumerator);
    Status.moveEnumerator.reset();
  }
  std::int32_t stage = level;
  if (level > Setting::stageNum) stage = host::Random::instance().range(1, Setting::stageNum + 1);
  if (host::Node* old = engine().scene().findByTag("Stage")) engine().scene().destroy(*old);
  host::Node& built = engine().resources().instantiate("Stage/Stage" + std::to_string(stage));
  Status.moveEnumerator = start(MoveLane(&built, Setting::laneSpeed));
  if (!GetSushi()) SetSushi();
  PutPlayerAtRest();
}

host::Sequence PlayManager::PlayGame() {
  host::Log::write("PlayGame");
  Status.conditionType = ConditionType::Play;
  if (!GetSushi()) SetSushi();
  PutPlayerAtRest();
  const host::SequenceHandle tension =
      start(TentionUp(play_->find("Tention/Gage")->getComponent<host::Image>()));
  for (;;) {
    if (Status.conditionType != ConditionType::Play) {
      stop(tension);
      co_yield host::seconds(1.0f);
      co_return;
    }
    if (dragging()) {
      co_yield MakeSushi(GetSushi(), MakingSpeed(Status.tentionLevel));
      co_yield host::nextFrame;
    } else {
      co_yield host::nextFrame;
    }
  }
}

host::NodeRef PlayManager::GetSushi() {
  host::Log::write("GetSushi");
  host::Node* held = nullptr;
  for (host::Node* child : player_->children())
    if (child->tag() == "Sushi" && !child->destroyPending()) held = child;
  return held;
}

void PlayManager::SetSushi() {
  host::Log::write("SetSushi");
  Status.sushiIndex = static_cast<MasterData::SushiIndex>(host::Random::instance().range(0, MasterData::kSushiKinds));
  host::Node& piece = engine().resources().instantiate(
      "Object/Sushi" + std::to_string(static_cast<std::int32_t>(Status.sushiIndex) + 1), player_.get());
  piece.setLocalPosition({0, -0.35f, 3});
  piece.setLocalEulerAngles({0, 90, 22.5f});
}

host::Sequence PlayManager::MakeSushi(host::NodeRef sushi, float speed) {
  host::Log::write("MakeSushi(" + host::toText(sushi.get()) + ", " + host::toText(speed) + ")");
  host::Rigidbody* body = sushi->getComponent<host::Rigidbody>();
  co_yield SystemFunc::RotateDirection(player_, SystemFunc::BenchMark::Speed, speed, SystemFunc::EaseType::EaseIn,
                                       kLoweredForward);
  std::optional<host::RaycastHit> hit;
  for (;;) {
    if (host::Physics* physics = host::Physics::find()) hit = physics->raycast(kDropPoint, {0, -1, 0}, 10);
    if (hit) break;
    co_yield host::nextFrame;
  }
  host::NodeRef hitNode = hit->node;
  sushi->setParent(hitNode.get(), true);
  body->setKinematic(false);
  co_yield host::nextFrame;

  bool board = false;
  if (hitNode && hitNode->tag() == "Geta") {
    board = true;
  } else if (hitNode && hitNode->tag() == "Lane") {
    board = sushi->position().y > 1.1f || body->velocity().y > 0.5f;
  }
  if (!board) {
    HitLane(sushi);
    co_return;
  }
  HitGeta(sushi);
  if (Status.sushiNum >= Status.requiredNum) {
    Status.conditionType = ConditionType::Success;
    co_return;
  }
  // Named steps: g++ 12 cannot keep a braced list alive across a suspension inside one expression.
  co_yield PlayerMotion(speed, kPullBackForward, kPullBackPosition);
  SetSushi();
  co_yield PlayerMotion(speed, kRestForward, kRestPosition);
}

host::Sequence PlayManager::PlayerMotion(float speed, host::Vec3 forward, host::Vec3 position) {
  std::vector<host::Sequence> both;
  both.push_back(SystemFunc::RotateDirection(player_, SystemFunc::BenchMark::Speed, speed, SystemFunc::EaseType::EaseIn, forward));
  both.push_back(SystemFunc::MovePosition(player_, SystemFunc::BenchMark::Speed, speed, SystemFunc::EaseType::EaseIn,
                                          std::vector<host::Vec3>(1, position)));
  return SystemFunc::MultiCoroutine(std::move(both));
}

void PlayManager::HitGeta(host::NodeRef sushi) {
  host::Log::write("HitGeta(" + host::toText(sushi.get()) + ")");
  vibrate(DeviceFunc::VibrateType::Short);
  burst(*this, "Effect/Flash", *sushi);
  Status.sushiNum += 1;
  start(SystemFunc::BarChange(basis_->find("Process/Gage")->getComponent<host::Image>(),
                              1.0f / static_cast<float>(Status.requiredNum), 0.25f));
  start(GetMoney(Status.sushiIndex));
}

void PlayManager::HitLane(host::NodeRef sushi) {
  host::Log::write("HitLane(" + host::toText(sushi.get()) + ")");
  vibrate(DeviceFunc::VibrateType::Long);
  burst(*this, "Effect/Explosion", *sushi);
  start(SystemFunc::SwingCamera(0.5f, 0.5f));
  Status.conditionType = ConditionType::Failure;
}

host::Sequence PlayManager::GetMoney(MasterData::SushiIndex sushiIndex) {
  host::Log::write(std::string("GetMoney(") + MasterData::SushiIndexName(sushiIndex) + ")");
  host::Node* money = basis_->find("Money");
  MasterData::AddSaturating(MasterData::PlayerClass::money, MasterData::SushiDic.at(sushiIndex).price);
  host::Node& label = engine().resources().instantiate("Ui/Money", basis_.get());
  label.setPosition(money->position() + host::Vec3{0, -100, 0});
  label.getComponent<host::Text>()->setText(std::to_string(MasterData::SushiDic.at(sushiIndex).price));
  const host::NodeRef labelRef(&label);
  const host::Color clearWhite{1, 1, 1, 0};
  std::vector<host::Sequence> fade;
  fade.push_back(SystemFunc::MovePosition(labelRef, SystemFunc::BenchMark::Time, 0.5f, SystemFunc::EaseType::EaseIn,
                                          std::vector<host::Vec3>(1, label.position() + host::Vec3{0, 40, 0})));
  fade.push_back(SystemFunc::TextColoring(label.getComponent<host::Text>(), clearWhite, 0.5f));
  fade.push_back(SystemFunc::ImageColoring(label.getComponentInChildren<host::Image>(), clearWhite, 0.5f));
  co_yield SystemFunc::MultiCoroutine(std::move(fade));
  basis_->find("Money")->getComponent<host::Text>()->setText(std::to_string(MasterData::PlayerClass::money));
  if (labelRef) engine().scene().destroy(*labelRef);
}

host::Sequence PlayManager::MoveLane(host::NodeRef stage, float speed) {
  host::Log::write("MoveLane(" + host::toText(stage.get()) + ", " + host::toText(speed) + ")");
  const host::NodeRef forward = stage->child("ForwardLane");
  const host::NodeRef back = stage->child("BackLane");
  float time = 1.0f / Setting::laneSpeed;
  for (;;) {
    const float dt = engine().clock().deltaTime();
    const float step = std::min(dt, time);
    for (host::Node* segment : forward->children())
      segment->setPosition(segment->position() + host::Vec3{0, 0, -1} * Setting::laneSpeed * step);
    for (host::Node* segment : back->children())
      segment->setPosition(segment->position() + host::Vec3{0, 0, 1} * Setting::laneSpeed * step);
    time -= dt;
    if (time <= 0) {
      time = 1.0f / Setting::laneSpeed;
      if (!back->children().empty())
        for (host::Node* board : back->children().front()->children())
          for (host::Node* piece : board->children())
            if (piece->tag() == "Sushi") engine().scene().destroy(*piece);
      ChangeLane(forward->children().front(), back);
      ChangeLane(back->children().front(), forward);
    }
    co_yield host::nextFrame;
  }
}

void PlayManager::ChangeLane(host::NodeRef lane, host::NodeRef target) {
  host::Log::write("ChangeLane(" + host::toText(lane.get()) + ", " + host::toText(target.get()) + ")");
  lane->setParent(target.get(), false);
  lane->moveToLastSibling();
  lane->setLocalRotation(lane->localRotation() * glm::angleAxis(glm::pi<float>(), host::Vec3{0, 1, 0}));
  lane->setPosition(lane->position() + lane->forward());
}

host::Sequence PlayManager::TentionUp(host::Ref<host::Image> image) {
  host::Log::write("TentionUp(" + host::toText(image.get()) + ")");
  const auto top = static_cast<std::int32_t>(Setting::gageColorCode.size());
  for (;;) {
    if (Status.tentionLevel < top) {
      const float dt = engine().clock().deltaTime();
      const float fill = image->fillAmount();
      image->setFillAmount(dragging() ? fill + Setting::tentionUpSpeed * dt : fill - Setting::tentionDownSpeed * dt);
      if (image->fillAmount() >= 1) {
        Status.tentionLevel += 1;
        if (Status.tentionLevel < top) image->setFillAmount(0);
        host::Node* level = play_->find("Tention/Level");
        level->getComponent<host::Text>()->setText(std::to_string(Status.tentionLevel));
        image->setColor(gageColor(Status.tentionLevel));
        vibrate(DeviceFunc::VibrateType::Short);
        host::Node& fx = engine().resources().instantiate("Effect/BalloonConfetti", &node());
        fx.setPosition(level->position());
        start(SystemFunc::ParticleDestroy(&fx));
      }
    }
    co_yield host::nextFrame;
  }
}

void registerPlayComponents() { host::ComponentRegistry::instance().add<PlayManager>("PlayManager"); }

}  // namespace game
