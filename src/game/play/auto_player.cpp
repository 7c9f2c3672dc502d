#include "game/play/auto_player.h"

#include <algorithm>
#include <cmath>

#include "game/flow/scene_keeper.h"
#include "game/motion/motion_rules.h"
#include "game/play/play_manager.h"
#include "host/engine.h"
#include "host/physics/colliders.h"
#include "host/ui/ui_rect.h"

namespace game {
namespace {

// What the perfect player keeps off each end of a board along the lane: a margin for the piece's
// own size, so that a press in the first frame that reaches the board still lands on it. (The
// stage layouts give their boards different depths.)
constexpr float kBoardEndMargin = 0.11f;
// The depth of a board without a box collider of its own: the boards of the first layout.
constexpr float kDefaultBoardDepth = 0.74f;
// Half the width of the forward lane: boards nearer the drop point than this across the lane pass under it.
constexpr float kLaneHalfWidth = 0.5f;
// Times on the game clock that differ by less than this are the same frame's.
constexpr double kSameMoment = 1e-6;
// A swing down longer than this many frames is treated as never ending (a time scale near 0).
constexpr int kMaxSwingFrames = 10000;

float boardReach(const host::Node& board) {
  const auto* collider = board.getComponent<host::BoxCollider>();
  const float depth = collider ? collider->size().z * board.lossyScale().z : kDefaultBoardDepth;
  return std::max(0.5f * depth - kBoardEndMargin, 0.01f);
}

bool shown(host::Node* root, const char* panel) {
  host::Node* n = root ? root->child(panel) : nullptr;
  return n && n->activeSelf();
}

// The scaled time of the coming frames, seconds.
float frameSeconds(host::Engine& engine) {
  return engine.config().fixedDelta.value_or(engine.clock().unscaledDeltaTime()) * engine.clock().timeScale();
}

}  // namespace

AutoPlayer::AutoPlayer(PlayerModel model, std::uint64_t seed) : model_(std::move(model)), draws_(model_, seed) {}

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

void AutoPlayer::watchBelt(host::Node* forwardLane) {
  host::Node* seen = watchedSegment_.get();
  if (seen && forwardLane && seen->parent() == forwardLane) {
    const float move = watchedZ_ - seen->position().z;
    if (move >= 0) {
      recentMoves_[static_cast<std::size_t>(nextMove_)] = move;
      nextMove_ = (nextMove_ + 1) % static_cast<int>(recentMoves_.size());
      recentMoveCount_ = std::min(recentMoveCount_ + 1, static_cast<int>(recentMoves_.size()));
    }
  }
  // The trailing segment stays on the lane longest: the lane hands its leading one over.
  host::Node* next = forwardLane && !forwardLane->children().empty() ? forwardLane->children().back() : nullptr;
  watchedSegment_ = next;
  if (next) watchedZ_ = next->position().z;
}

float AutoPlayer::beltTravel(host::Engine& engine) const {
  if (recentMoveCount_ == 0) return MasterData::Setting.laneSpeed * frameSeconds(engine);
  return *std::max_element(recentMoves_.begin(), recentMoves_.begin() + recentMoveCount_);
}

int AutoPlayer::movesUntilRay(float dt) const {
  const PlayManager* play = keeper_ ? keeper_->node().getComponent<PlayManager>() : nullptr;
  const float speed = PlayManager::MakingSpeed(play ? std::max(play->Status.tentionLevel, 1) : 1);
  const float swing = SystemFunc::TurnDuration(
      SystemFunc::BenchMark::Speed, speed,
      host::angleBetween(glm::normalize(PlayManager::kRestForward), glm::normalize(PlayManager::kLoweredForward)));
  // The swing adds the frame's scaled time in single precision until it reaches its duration, as the turn does.
  float time = 0;
  int frames = 0;
  while (time < swing && frames < kMaxSwingFrames) {
    time += dt;
    ++frames;
  }
  return frames + 1;
}

bool AutoPlayer::pressNowLands(host::Engine& engine, host::Node* forwardLane) {
  if (!forwardLane) return false;
  const float ahead = beltTravel(engine) * static_cast<float>(movesUntilRay(frameSeconds(engine)));
  for (host::Node* segment : forwardLane->children()) {
    const host::Node* board = segment->child("Geta");
    if (!board) continue;
    const host::Vec3 p = board->position();
    if (std::fabs(p.x - PlayManager::kDropPoint.x) < kLaneHalfWidth &&
        std::fabs(p.z - ahead - PlayManager::kDropPoint.z) < boardReach(*board))
      return true;
  }
  return false;
}

std::optional<double> AutoPlayer::waitForBoard(host::Engine& engine, const host::Node& board) {
  const float dt = frameSeconds(engine);
  const float travel = beltTravel(engine);
  if (!(dt > 0) || !(travel > 0)) return std::nullopt;
  const host::Vec3 p = board.position();
  if (std::fabs(p.x - PlayManager::kDropPoint.x) >= kLaneHalfWidth) return std::nullopt;
  const float ahead = travel * static_cast<float>(movesUntilRay(dt));
  return (p.z - PlayManager::kDropPoint.z - ahead) * dt / travel;
}

host::Node* AutoPlayer::boardToAimAt(host::Engine& engine, host::Node* forwardLane, double lead) {
  if (!forwardLane) return nullptr;
  host::Node* soonest = nullptr;
  double soonestWait = 0;
  for (host::Node* segment : forwardLane->children()) {
    host::Node* board = segment->child("Geta");
    const std::optional<double> wait = board ? waitForBoard(engine, *board) : std::nullopt;
    if (wait && *wait >= lead && (!soonest || *wait < soonestWait)) soonest = board, soonestWait = *wait;
  }
  return soonest;
}

float AutoPlayer::runSeconds(host::Engine& engine, host::Node* forwardLane, const host::Node& first) {
  // The lane keeps its segments in the order they reach the drop point.
  const auto& segments = forwardLane->children();
  auto at = std::find(segments.begin(), segments.end(), first.parent());
  const host::Node* last = &first;
  if (at != segments.end())
    for (++at; at != segments.end(); ++at) {
      const host::Node* board = (*at)->child("Geta");
      if (!board) break;
      last = board;
    }
  const std::optional<double> from = waitForBoard(engine, first), to = waitForBoard(engine, *last);
  return from && to ? static_cast<float>(std::max(0.0, *to - *from)) : 0.0f;
}

void AutoPlayer::plan(host::Engine& engine, Purpose purpose, double delay, float hold, host::Node* board) {
  planned_ = PlannedPress{purpose, board != nullptr, board ? delay : engine.clock().timeExact() + delay, hold, board};
}

void AutoPlayer::press(host::Engine& engine, host::Vec2 at, float holdSeconds) {
  engine.input().press(at);
  holding_ = true;
  releaseAt_ = engine.clock().timeExact() + holdSeconds;
}

std::optional<host::Vec2> AutoPlayer::target(host::Engine& engine, host::Node* root, Purpose purpose) {
  const float width = static_cast<float>(engine.app().screenWidth());
  const float height = static_cast<float>(engine.app().screenHeight());
  switch (purpose) {
    case Purpose::Place:
      return host::Vec2{width * 0.5f, height * 0.45f};
    case Purpose::LeaveMiss:
      return host::Vec2{width * 0.5f, height * 0.5f};
    case Purpose::Continue:
    case Purpose::Decline:
      if (host::Node* button = root->find(purpose == Purpose::Continue ? "Retry/Submit" : "Retry/Cancel"))
        if (auto* rect = button->getComponent<host::UiRect>()) return rect->screenCenter();
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<AutoPlayer::Purpose> AutoPlayer::purposeNow(host::Engine& engine, host::Node* root) {
  if (shown(root, "Retry")) {
    const bool take = model_.continuePolicy == ContinuePolicy::Always ||
                      (model_.continuePolicy == ContinuePolicy::Once && continuesTaken_ == 0);
    return take ? Purpose::Continue : Purpose::Decline;
  }
  if (shown(root, "Miss")) return Purpose::LeaveMiss;
  const bool startScreen = shown(root, "Start");
  if (startScreen) continuesTaken_ = 0;
  const auto* play = root->getComponent<PlayManager>();
  const host::Node* player = tagged(engine, player_, "Player");
  // A placing starts only while the play loop waits for a drag: the player back at rest, holding a piece.
  const bool ready = (startScreen || shown(root, "Play")) && play && player &&
                     glm::distance(player->position(), PlayManager::kRestPosition) <= 1e-3f &&
                     (startScreen || play->Status.conditionType == PlayManager::ConditionType::Play);
  return ready ? std::optional<Purpose>(Purpose::Place) : std::nullopt;
}

bool AutoPlayer::plannedPressDue(host::Engine& engine, host::Node* forwardLane) {
  if (!planned_->aimed) return engine.clock().timeExact() + kSameMoment >= planned_->at;
  const host::Node* board = planned_->board.get();
  const host::Node* segment = board ? board->parent() : nullptr;
  const std::optional<double> wait =
      segment && segment->parent() == forwardLane ? waitForBoard(engine, *board) : std::nullopt;
  if (!wait) {
    planned_.reset();  // the board left the line: look again
    return false;
  }
  // Presses land in whole frames; a practised player goes for the frame nearest its moment.
  return *wait + planned_->at <= 0.5 * frameSeconds(engine);
}

void AutoPlayer::pollEvents(host::Engine& engine) {
  host::Node* stage = tagged(engine, stage_, "Stage");
  host::Node* forward = stage ? stage->child("ForwardLane") : nullptr;
  watchBelt(forward);
  const double now = engine.clock().timeExact();
  if (holding_) {
    if (now + kSameMoment < releaseAt_) return;
    engine.input().release();
    holding_ = false;
    cooldown_ = 2;
    return;
  }
  if (cooldown_ > 0) {
    --cooldown_;
    return;
  }
  host::Node* root = uiRoot(engine);
  if (!root) return;
  const std::optional<Purpose> purpose = purposeNow(engine, root);
  if (!purpose || (planned_ && planned_->purpose != *purpose)) planned_.reset();
  if (!purpose) return;

  if (!planned_) {
    if (*purpose != Purpose::Place) {
      plan(engine, *purpose, model_.perfect ? 0.0 : draws_.reactionTime(), 0);
    } else if (model_.perfect) {
      if (!pressNowLands(engine, forward)) return;
      plan(engine, *purpose, 0, 0);
    } else {
      // The player aims at the first board it can still react to, and starts its reaction one
      // median ahead of the moment it aims at. It follows that board with its eyes: the moment is
      // judged again in every frame, so a belt that stalls for a frame does not throw it off.
      host::Node* board = boardToAimAt(engine, forward, model_.reactionMedian);
      if (!board) return;
      const float error = draws_.aimedPressError() + draws_.slip();
      const float hold = draws_.holdThrough() ? runSeconds(engine, forward, *board) + draws_.holdTime() : draws_.holdTime();
      plan(engine, *purpose, error, hold, board);
    }
  }
  if (!plannedPressDue(engine, forward)) return;
  const PlannedPress due = *planned_;
  planned_.reset();
  const std::optional<host::Vec2> at = target(engine, root, due.purpose);
  if (!at) return;
  if (due.purpose == Purpose::Continue) ++continuesTaken_;
  press(engine, *at, due.holdSeconds);
}

}  // namespace game
