#include "game/play/auto_player.h"

#include <cmath>

#include "game/flow/scene_keeper.h"
#include "game/play/play_manager.h"
#include "host/engine.h"
#include "host/ui/ui_rect.h"

namespace game {
namespace {

// Half the depth of a board along the lane, less a safety margin for the piece's own size.
constexpr float kBoardReach = 0.26f;

bool shown(host::Node* root, const char* panel) {
  host::Node* n = root ? root->child(panel) : nullptr;
  return n && n->activeSelf();
}

}  // namespace

host::Node* AutoPlayer::uiRoot(host::Engine& engine) {
  SceneKeeper* keeper = keeper_.get();
  if (!keeper) keeper_ = keeper = engine.scene().findComponent<SceneKeeper>();
  return keeper ? &keeper->node() : nullptr;
}

host::Node* AutoPlayer::tagged(host::Engine& engine, host::Ref<host::Node>& cache, const char* tag) {
  host::Node* node = cache.get();
  if (!node || node->destroyPending()) cache = node = engine.scene().findByTag(tag);
  return node;
}

bool AutoPlayer::boardAhead(host::Engine& engine) {
  host::Node* stage = tagged(engine, stage_, "Stage");
  if (!stage) return false;
  host::Node* forward = stage->child("ForwardLane");
  if (!forward) return false;
  // A placing decided in this frame casts its ray after the lanes have moved in this frame and the
  // next one (the swing down lasts less than a frame at every tension level).
  const float dt = engine.config().fixedDelta.value_or(engine.clock().deltaTime());
  const float travel = MasterData::SettingClass::laneSpeed * 2.0f * dt * engine.clock().timeScale();
  for (host::Node* segment : forward->children()) {
    host::Node* board = segment->child("Geta");
    if (!board) continue;
    const host::Vec3 p = board->position();
    if (std::fabs(p.x - PlayManager::kDropPoint.x) < 0.5f && std::fabs(p.z - travel - PlayManager::kDropPoint.z) < kBoardReach)
      return true;
  }
  return false;
}

void AutoPlayer::tap(host::Engine& engine, host::Vec2 at) {
  engine.input().press(at);
  pressed_ = true;
  cooldown_ = 2;
}

void AutoPlayer::pollEvents(host::Engine& engine) {
  host::Input& input = engine.input();
  if (pressed_) {
    input.release();
    pressed_ = false;
    return;
  }
  if (cooldown_ > 0) {
    --cooldown_;
    return;
  }
  host::Node* root = uiRoot(engine);
  if (!root) return;
  if (shown(root, "Retry")) {
    if (host::Node* submit = root->find("Retry/Submit"))
      if (auto* rect = submit->getComponent<host::UiRect>()) tap(engine, rect->screenCenter());
    return;
  }
  if (shown(root, "Miss")) {
    tap(engine, {engine.app().screenWidth() * 0.5f, engine.app().screenHeight() * 0.5f});
    return;
  }
  const bool startScreen = shown(root, "Start");
  const bool playing = shown(root, "Play");
  if (!startScreen && !playing) return;
  auto* play = root->getComponent<PlayManager>();
  // Only press while the play loop waits for a drag: the player back at rest, holding a piece.
  const host::Node* player = tagged(engine, player_, "Player");
  if (!play || !player || glm::distance(player->position(), PlayManager::kRestPosition) > 1e-3f) return;
  if (play->Status.conditionType != PlayManager::ConditionType::Play && playing) return;
  if (boardAhead(engine)) tap(engine, {engine.app().screenWidth() * 0.5f, engine.app().screenHeight() * 0.45f});
}

}  // namespace game
