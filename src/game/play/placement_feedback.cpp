#include "game/play/placement_feedback.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/engine.h"
#include "host/render/camera.h"
#include "host/ui/image.h"
#include "host/ui/ui_rect.h"

namespace game {
namespace {

float deltaTime() { return host::Engine::current().clock().deltaTime(); }

constexpr float kSquashSeconds = 0.45f;
constexpr float kSquashDepth = 0.32f;  // share of the height lost at the landing
constexpr int kCoins = kFlyingCoins;
constexpr float kCoinSeconds = 0.55f;   // each coin's flight
constexpr float kCoinStagger = 0.06f;   // between one coin's start and the next
constexpr float kCoinSize = 56;         // pixels of the reference resolution, at the start

}  // namespace

std::optional<host::Vec2> ScreenPoint(host::Vec3 world) {
  const host::Camera* camera = host::Camera::main();
  return camera ? camera->worldToScreenPoint(world) : std::nullopt;
}

host::Sequence SquashAndSettle(host::NodeRef piece, float underside) {
  if (!piece || piece->children().empty()) co_return;
  const host::NodeRef model = piece->children().front();
  const host::Vec3 rest = model->localPosition();
  for (float t = 0;; t = std::min(t + deltaTime(), kSquashSeconds)) {
    if (!model) co_return;  // the piece left with its board
    // A damped spring: flat at the landing, a small overshoot, still by the end.
    const float left = 1 - t / kSquashSeconds;
    const float squash = kSquashDepth * std::cos(t * 2.5f * 2 * 3.14159265f) * left * left;
    const float height = 1 - squash, width = 1 + squash * 0.5f;
    model->setLocalScale({width, height, width});
    // Scaled about the underside, so the piece stays on the board.
    model->setLocalPosition(rest + host::Vec3{0, underside * (1 - height), 0});
    if (t >= kSquashSeconds) co_return;
    co_yield host::nextFrame;
  }
}

host::Sequence FlyCoins(host::NodeRef piece, host::NodeRef uiParent, host::NodeRef target, CoinArrival onArrive) {
  int arrived = 0;
  const auto arriveUpTo = [&](int count) {
    for (; arrived < count; ++arrived)
      if (onArrive) onArrive(arrived + 1);
  };
  const std::optional<host::Vec2> from = piece && uiParent && target ? ScreenPoint(piece->position()) : std::nullopt;
  if (!from) {
    arriveUpTo(kCoins);
    co_return;
  }
  host::Scene& scene = host::Engine::current().scene();
  std::vector<host::NodeRef> coins;
  for (int i = 0; i < kCoins; ++i) {
    host::Node& coin = scene.createNode("Coin", uiParent.get());
    coin.addComponent<host::UiRect>().setSizeDelta({kCoinSize, kCoinSize});
    auto& image = coin.addComponent<host::Image>();
    image.setSprite(std::string("Image/coin"));
    image.setRaycastTarget(false);
    coin.setPosition(host::Vec3(*from, 0));
    coin.setLocalScale(host::Vec3(0));
    coins.push_back(&coin);
  }
  const float total = kCoinSeconds + kCoinStagger * (kCoins - 1);
  for (float t = 0;; t = std::min(t + deltaTime(), total)) {
    const host::Vec3 end = target ? target->position() : coins.front() ? coins.front()->position() : host::Vec3(0);
    for (int i = 0; i < kCoins; ++i) {
      const float u = std::clamp((t - kCoinStagger * static_cast<float>(i)) / kCoinSeconds, 0.0f, 1.0f);
      if (u >= 1) arriveUpTo(i + 1);
      if (!coins[i]) continue;
      // Out to the side and up first (a fan of five), then into the counter, easing in.
      const float spread = (static_cast<float>(i) - (kCoins - 1) * 0.5f) * 60;
      const host::Vec3 start(*from, 0), lift = start + host::Vec3{spread, 220, 0};
      const float e = u * (0.6f + 0.4f * u);  // quick off the board, quicker into the counter
      const host::Vec3 p = (1 - e) * (1 - e) * start + 2 * e * (1 - e) * lift + e * e * end;
      coins[i]->setPosition(p);
      coins[i]->setLocalScale(host::Vec3(u <= 0 || u >= 1 ? 0 : 1 - 0.45f * e));
    }
    if (t >= total) break;
    co_yield host::nextFrame;
  }
  arriveUpTo(kCoins);
  for (const host::NodeRef& coin : coins)
    if (coin) scene.destroy(*coin);
}

host::Sequence BreakApart(host::NodeRef piece) {
  if (!piece || piece->children().empty()) co_return;
  const host::NodeRef model = piece->children().front();
  struct Part {
    host::NodeRef node;
    host::Vec3 start, velocity, spin;  // spin: degrees per second about each axis
    host::Quat rotation;
  };
  std::vector<Part> parts;
  const std::size_t count = model->children().size();
  for (std::size_t i = 0; i < count; ++i) {
    host::Node* part = model->children()[i];
    // Fanned out round the piece, each a little upward; alternate parts tumble the other way.
    const float angle = 6.2831853f * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
    const float side = i % 2 ? -1.0f : 1.0f;
    parts.push_back({part, part->localPosition(), host::Vec3{std::cos(angle) * 1.6f, 2.2f, std::sin(angle) * 1.6f},
                     host::Vec3{240 * side, 360, 180 * side}, part->localRotation()});
  }
  constexpr float kSeconds = 0.7f, kGravity = 7.0f;
  for (float t = 0;; t = std::min(t + deltaTime(), kSeconds)) {
    for (const Part& part : parts) {
      if (!part.node) continue;
      part.node->setLocalPosition(part.start + part.velocity * t + host::Vec3{0, -0.5f * kGravity * t * t, 0});
      part.node->setLocalRotation(part.rotation * host::eulerToQuat(part.spin * t));
      part.node->setLocalScale(host::Vec3(std::max(0.0f, 1 - t / kSeconds)));
    }
    if (t >= kSeconds) co_return;
    co_yield host::nextFrame;
  }
}

}  // namespace game
