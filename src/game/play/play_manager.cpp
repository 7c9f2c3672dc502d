#include "game/play/play_manager.h"

#include <cmath>
#include <string>

#include "game/device/device_func.h"
#include "game/device/sound_func.h"
#include "game/input/input_setting.h"
#include "game/motion/camera_shake.h"
#include "game/motion/multi_coroutine.h"
#include "game/motion/particle_effects.h"
#include "game/motion/ui_pops.h"
#include "game/motion/ui_tweens.h"
#include "game/motion/transform_tweens.h"
#include "game/motion/value_conversions.h"
#include "game/play/placement_feedback.h"
#include "game/play/portrait_framing.h"
#include "game/play/riding_piece.h"
#include "host/component_registry.h"
#include "host/engine.h"
#include "host/log.h"
#include "host/physics/physics.h"
#include "host/physics/rigidbody.h"
#include "host/render/camera.h"
#include "host/random.h"
#include "host/render/particle_system.h"
#include "host/scene_binder.h"
#include "host/text_form.h"

namespace game {
namespace {

const MasterData::SettingClass& setting() { return MasterData::Setting; }

// A lane cycle ends when its time left is within this of zero (seconds; the sequences' own rule).
constexpr double kCycleEndTolerance = 1e-5;
// A frame longer than this many cycles (1.6 s at the default speed: a time-scaled or fixed giant
// step) ends that many and drops the rest, so one frame's work stays bounded.
constexpr int kMaxCycleEndsPerFrame = 8;

host::Engine& engine() { return host::Engine::current(); }

host::Color gageColor(std::int32_t tentionLevel) {
  return SystemFunc::ColorConvert(setting().gageColorCode[static_cast<std::size_t>(tentionLevel - 1)]);
}

std::uint64_t pressCount() {
  const InputSetting* input = InputSetting::Instance();
  return input ? input->pressCount() : 0;
}

void vibrate(DeviceFunc::VibrateType type) {
  if (MasterData::ConfigClass::vibration) DeviceFunc::Vibrate(type);
}

// A particle effect instanced for `owner` at the root or under `parent`.
host::Node& effect(host::Component& owner, const std::string& path, host::Node* parent = nullptr) {
  host::Node& fx = engine().resources().instantiate(path, parent);
  host::SceneBinder(owner).componentBelow<host::ParticleSystem>(fx);
  return fx;
}

// Instances an effect at the scene root on the world position of the piece's first child and
// hands it to ParticleDestroy.
void burst(host::Component& owner, const char* path, host::Node& sushi) {
  host::Node& fx = effect(owner, path);
  const host::Node* anchor = sushi.children().empty() ? &sushi : sushi.children().front();
  fx.setPosition(anchor->position());
  owner.start(SystemFunc::ParticleDestroy(&fx));
}

// Flashes the image white and blends it into `colour` over `seconds`, ending on exactly `colour`:
// the tension palette's neighbours are close, and the flash makes each step show.
host::Sequence flashInto(host::Ref<host::Image> image, host::Color colour, float seconds) {
  const host::Color white{1, 1, 1, colour.a};
  for (float time = 0; image && time < seconds; time += engine().clock().deltaTime()) {
    image->setColor(glm::mix(white, colour, time / seconds));
    co_yield host::nextFrame;
  }
  if (image) image->setColor(colour);
}

}  // namespace

std::int32_t PlayManager::RequiredNum(std::int32_t level) {
  const float value = std::atan(static_cast<float>(level)) * static_cast<float>(setting().maxNum) / 1.5707964f;
  return static_cast<std::int32_t>(std::nearbyint(value));  // the default rounding mode: halves to even
}

float PlayManager::MakingSpeed(std::int32_t tentionLevel) {
  return setting().makeSpeed * (setting().tentionRate * static_cast<float>(tentionLevel - 1) + 1.0f);
}

void PlayManager::onCreate() {
  const host::SceneBinder bind(*this);
  player_ = &bind.tagged("Player");
  play_ = &bind.node(node(), "Play");
  basis_ = &bind.node(node(), "Basis");
  tentionLevel_ = &bind.component<host::Text>(*play_, "Tention/Level");
  tentionGage_ = &bind.component<host::Image>(*play_, "Tention/Gage");
  progressGage_ = &bind.component<host::Image>(*basis_, "Process/Gage");
  moneyText_ = &bind.component<host::Text>(*basis_, "Money");
  moneyBox_ = &bind.node(*basis_, "MoneyBox");
  moneyCoin_ = &bind.node(*basis_, "MoneyBox/Coin");
  missWord_ = &bind.node(*play_, "MissWord");
  levelUp_ = &bind.node(*play_, "LevelUp");
  tentionBadge_ = &bind.node(*play_, "Tention/Badge");
  holdHint_ = &bind.component<HoldHint>(*play_, "Hint");
  // The placing's ray, the touch effects and the camera shake all go through the main camera;
  // without one the 3D view stays blank and every press misses.
  bind.component<host::Camera>(bind.tagged("MainCamera"));
}

bool PlayManager::Holding() const {
  const InputSetting* input = InputSetting::Instance();
  return input && input->DrugInput(nullptr) && input->pressCount() > pressesBeforePlay_;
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
  tentionLevel_->setText(std::to_string(Status.tentionLevel));
  tentionGage_->setFillAmount(0);
  tentionGage_->setColor(gageColor(Status.tentionLevel));
  progressGage_->setFillAmount(0);
  if (Status.moveEnumerator) {
    stop(*Status.moveEnumerator);
    Status.moveEnumerator.reset();
  }
  std::int32_t stage = level;
  if (level > setting().stageNum) stage = host::Random::instance().range(1, setting().stageNum + 1);
  if (host::Node* old = engine().scene().findByTag("Stage")) engine().scene().destroy(*old);
  host::Node& built = engine().resources().instantiate("Stage/Stage" + std::to_string(stage));
  host::SceneBinder(*this).requireTag(built, "Stage");  // the next set-up finds it by its tag to replace it
  Status.moveEnumerator = start(MoveLane(&built, setting().laneSpeed));
  if (!GetSushi()) SetSushi();
  PutPlayerAtRest();
}

host::Sequence PlayManager::PlayGame() {
  host::Log::write("PlayGame");
  Status.conditionType = ConditionType::Play;
  missWord_->setActive(false);
  levelUp_->setActive(false);
  pressesBeforePlay_ = pressCount();
  landedThisPlay_ = 0;
  holdHint_->Show(!MasterData::PlayerClass::holdLearned);
  if (!GetSushi()) SetSushi();
  PutPlayerAtRest();
  const host::SequenceHandle tension = start(TentionUp(tentionGage_));
  for (;;) {
    if (Status.conditionType != ConditionType::Play) {
      stop(tension);
      co_yield host::seconds(1.0f);
      co_return;
    }
    if (Holding()) {
      holdHint_->Dismiss();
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
  host::SceneBinder(*this).requireTag(piece, "Sushi");  // GetSushi knows the held piece by its tag
  piece.setLocalPosition({0, -0.35f, 3});
  piece.setLocalEulerAngles({0, 90, 22.5f});
}

host::Sequence PlayManager::MakeSushi(host::NodeRef sushi, float speed) {
  host::Log::write("MakeSushi(" + host::toText(sushi.get()) + ", " + host::toText(speed) + ")");
  const host::Ref<host::Rigidbody> body = &host::SceneBinder(*this).component<host::Rigidbody>(*sushi);
  SoundFunc::PlaySound(SoundFunc::kSwing);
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
  SoundFunc::PlaySound(SoundFunc::kAppear);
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
  SoundFunc::PlaySound(SoundFunc::kPlace);
  burst(*this, "Effect/Flash", *sushi);
  start(SquashAndSettle(sushi, kPieceUnderside));
  start(RideOnceAtRest(sushi));
  Status.sushiNum += 1;
  if (++landedThisPlay_ >= kLandingsThatTeachTheHold) MasterData::PlayerClass::holdLearned = true;
  start(SystemFunc::BarChange(progressGage_, 1.0f / static_cast<float>(Status.requiredNum), 0.25f));
  start(GetMoney(Status.sushiIndex, sushi));
}

void PlayManager::HitLane(host::NodeRef sushi) {
  host::Log::write("HitLane(" + host::toText(sushi.get()) + ")");
  vibrate(DeviceFunc::VibrateType::Long);
  SoundFunc::PlaySound(SoundFunc::kExplosion);
  burst(*this, "Effect/Explosion", *sushi);
  start(BreakApart(sushi));
  start(SystemFunc::SwingCamera(1.4f, 0.7f));
  if (const auto at = ScreenPoint(sushi->position())) missWord_->setPosition(host::Vec3(*at, 0) + host::Vec3{0, 120, 0});
  start(SystemFunc::PopIn(missWord_));
  Status.conditionType = ConditionType::Failure;
}

host::Sequence PlayManager::GetMoney(MasterData::SushiIndex sushiIndex, host::NodeRef piece) {
  host::Log::write(std::string("GetMoney(") + MasterData::SushiIndexName(sushiIndex) + ")");
  const std::int32_t price = MasterData::SushiDic.at(sushiIndex).price;
  const std::int32_t before = MasterData::PlayerClass::money;
  MasterData::AddSaturating(MasterData::PlayerClass::money, price);
  const std::int32_t added = MasterData::PlayerClass::money - before;  // less than the price at the ceiling
  moneyInFlight_ += added;
  start(PriceLabel(price, piece));
  // Coin k of n brings the share added x k / n less what the earlier ones brought, so the
  // counter ends exactly on the money whatever the price.
  std::int32_t brought = 0;
  co_yield FlyCoins(piece, basis_, moneyCoin_, [this, added, &brought](int arrived) {
    const auto share = static_cast<std::int32_t>(static_cast<std::int64_t>(added) * arrived / kFlyingCoins) - brought;
    brought += share;
    moneyInFlight_ -= share;
    ShowMoneyArrived();
    start(SystemFunc::Punch(moneyBox_, {0.14f, 0.14f, 0}, 0.25f));
    start(SystemFunc::Punch(&moneyText_->node(), {0.3f, 0.3f, 0}, 0.25f));
    SoundFunc::PlaySound(arrived == kFlyingCoins ? SoundFunc::kMoney : SoundFunc::kCoin);
  });
}

void PlayManager::ShowMoneyArrived() {
  moneyText_->setText(std::to_string(std::max<std::int64_t>(0, MasterData::PlayerClass::money - moneyInFlight_)));
}

host::Sequence PlayManager::PriceLabel(std::int32_t price, host::NodeRef piece) {
  host::Node& label = engine().resources().instantiate("Ui/Money", basis_.get());
  const host::SceneBinder bind(*this);
  host::Text& labelText = bind.component<host::Text>(label);
  host::Image& labelImage = bind.componentBelow<host::Image>(label);
  const std::optional<host::Vec2> at = piece ? ScreenPoint(piece->position()) : std::nullopt;
  label.setPosition(at ? host::Vec3(*at, 0) + host::Vec3{0, 60, 0} : moneyText_->node().position() + host::Vec3{0, -100, 0});
  labelText.setText("+" + std::to_string(price));
  const host::NodeRef labelRef(&label);
  start(SystemFunc::PopIn(labelRef, 0.25f));
  const host::Color clearWhite{1, 1, 1, 0};
  std::vector<host::Sequence> fade;
  fade.push_back(SystemFunc::MovePosition(labelRef, SystemFunc::BenchMark::Time, 0.8f, SystemFunc::EaseType::EaseIn,
                                          std::vector<host::Vec3>(1, label.position() + host::Vec3{0, 90, 0})));
  fade.push_back(SystemFunc::TextColoring(&labelText, clearWhite, 0.8f));
  fade.push_back(SystemFunc::ImageColoring(&labelImage, clearWhite, 0.8f));
  co_yield SystemFunc::MultiCoroutine(std::move(fade));
  if (labelRef) engine().scene().destroy(*labelRef);
}

host::Sequence PlayManager::MoveLane(host::NodeRef stage, float speed) {
  host::Log::write("MoveLane(" + host::toText(stage.get()) + ", " + host::toText(speed) + ")");
  const host::SceneBinder bind(*this);
  const host::NodeRef forward = &bind.node(*stage, "ForwardLane");
  const host::NodeRef back = &bind.node(*stage, "BackLane");
  // Seconds left in the current cycle. Kept in double and ended within kCycleEndTolerance: a
  // 32-bit sum of 1/30 s frames lands a hair above zero after 0.2 s and would stall the belt for
  // a frame. A frame that ends a cycle carries its rest into the next one, so the belt runs at
  // laneSpeed whatever the frame time and each cycle still moves every segment exactly one unit.
  double time = 1.0 / setting().laneSpeed;
  for (;;) {
    double frame = engine().clock().deltaTime();
    for (int cycleEnds = 0; cycleEnds < kMaxCycleEndsPerFrame; ++cycleEnds) {
      const double step = frame >= time - kCycleEndTolerance ? time : std::max(frame, 0.0);
      const float distance = setting().laneSpeed * static_cast<float>(step);
      for (host::Node* segment : forward->children())
        segment->setPosition(segment->position() + host::Vec3{0, 0, -1} * distance);
      for (host::Node* segment : back->children())
        segment->setPosition(segment->position() + host::Vec3{0, 0, 1} * distance);
      frame -= step;
      time -= step;
      if (time > 0) break;
      time = 1.0 / setting().laneSpeed;
      if (!back->children().empty())
        for (host::Node* board : back->children().front()->children())
          for (host::Node* piece : board->children())
            if (piece->tag() == "Sushi") engine().scene().destroy(*piece);
      ChangeLane(forward->children().front(), back);
      ChangeLane(back->children().front(), forward);
      if (frame <= 0) break;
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
  const auto top = static_cast<std::int32_t>(setting().gageColorCode.size());
  // The ticks of the gauge's quarters: each plays as the fill rises past it, again after it fell back.
  const auto quarter = [&image] { return static_cast<std::int32_t>(image->fillAmount() * (SoundFunc::kTensionTicks + 1)); };
  std::int32_t ticked = quarter();
  for (;;) {
    if (Status.tentionLevel < top) {
      const float dt = engine().clock().deltaTime();
      const float fill = image->fillAmount();
      image->setFillAmount(Holding() ? fill + setting().tentionUpSpeed * dt : fill - setting().tentionDownSpeed * dt);
      const std::int32_t now = std::min(quarter(), SoundFunc::kTensionTicks);
      if (now > ticked) SoundFunc::PlayTensionTick(now);
      ticked = now;
      if (image->fillAmount() >= 1) {
        Status.tentionLevel += 1;
        if (Status.tentionLevel < top) image->setFillAmount(0);
        tentionLevel_->setText(std::to_string(Status.tentionLevel));
        image->setColor(gageColor(Status.tentionLevel));
        vibrate(DeviceFunc::VibrateType::Short);
        SoundFunc::PlaySound(SoundFunc::kLevelUp);
        host::Node& fx = effect(*this, "Effect/BalloonConfetti", &node());
        fx.setPosition(tentionLevel_->node().position());
        start(SystemFunc::ParticleDestroy(&fx));
        start(LevelUpBanner());
        ticked = quarter();
      }
    }
    co_yield host::nextFrame;
  }
}

host::Sequence PlayManager::LevelUpBanner() {
  start(flashInto(tentionGage_, tentionGage_->color(), 0.45f));
  start(SystemFunc::Punch(tentionBadge_, {0.45f, 0.45f, 0}, 0.4f));
  start(SystemFunc::Punch(&tentionLevel_->node(), {0.45f, 0.45f, 0}, 0.4f));
  co_yield SystemFunc::PopIn(levelUp_);
  co_yield host::seconds(0.9f);
  if (levelUp_) levelUp_->setActive(false);
}

void registerPlayComponents() {
  host::ComponentRegistry::instance().add<PlayManager>("PlayManager");
  host::ComponentRegistry::instance().add<PortraitFraming>("PortraitFraming");
  host::ComponentRegistry::instance().add<HoldHint>("HoldHint");
}

}  // namespace game
