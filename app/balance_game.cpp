#include "balance_game.h"

#include <algorithm>
#include <stdexcept>
#include <nlohmann/json.hpp>
#include <vector>

#include "game/flow/master_data.h"
#include "game/flow/scene_keeper.h"
#include "game/play/play_manager.h"
#include "session.h"

namespace app {
namespace {

using game::PlayManager;

bool shown(host::Node& root, const char* panel) {
  host::Node* n = root.child(panel);
  return n && n->activeSelf();
}

// What a game came to, read from the screens and the play status after every frame.
class GameTally {
 public:
  // False once the game has ended.
  bool observe(host::Node& root, const PlayManager& play) {
    const auto& status = play.Status;
    placed_ = std::max(placed_, status.sushiNum);
    required_ = status.requiredNum;
    tension_ = std::max(tension_, status.tentionLevel);
    const bool failure = status.conditionType == PlayManager::ConditionType::Failure;
    if (failure && !inFailure_) placedBeforeMiss_.push_back(status.sushiNum);
    inFailure_ = failure;
    const bool playing = shown(root, "Play");
    if (playing && onRetry_) ++continues_;
    onRetry_ = shown(root, "Retry");
    played_ = played_ || playing;
    if (shown(root, "Clear")) result_ = "cleared";
    else if (shown(root, "Miss") || (played_ && shown(root, "Start"))) result_ = "failed";
    return result_ == nullptr;
  }

  nlohmann::ordered_json json(const RunOptions& run, const BalanceGame& game, std::uint64_t frames, float dt) const {
    return {{"level", game.level},
            {"skill", run.player.skill},
            {"seed", game.seed},
            {"result", result_ ? result_ : "unfinished"},
            {"frames", frames},
            {"seconds", static_cast<double>(frames) * dt},
            {"required", required_},
            {"placed", placed_},
            {"misses", placedBeforeMiss_.size()},
            {"placedBeforeMiss", placedBeforeMiss_},
            {"tension", tension_},
            {"money", game::MasterData::PlayerClass::money},  // the record starts at 0
            {"continues", continues_}};
  }

 private:
  std::int32_t placed_ = 0;
  std::int32_t required_ = 0;
  std::int32_t tension_ = 0;
  std::vector<std::int32_t> placedBeforeMiss_;
  bool inFailure_ = false;
  bool onRetry_ = false;
  bool played_ = false;
  int continues_ = 0;
  const char* result_ = nullptr;
};

// A game's run: headless and muted, the built-in player, an in-memory record, the game's seed.
RunOptions gameOptions(const RunOptions& run, std::uint64_t seed) {
  RunOptions options = run;
  options.balance.reset();
  options.autoplay = true;
  options.log = options.logFrames = false;
  options.engine.mode = host::RunMode::Headless;
  options.mute = true;  // nobody hears it: no sound file is read and checked for every game
  options.engine.dataDir.clear();  // an in-memory record: no player's data is read or written
  options.engine.seed = seed;
  return options;
}

// The play status a game's tally reads; a scene without it cannot be played by the built-in player.
host::Ref<PlayManager> playManagerOf(Session& session) {
  const host::Ref<game::SceneKeeper> keeper = session.engine().scene().findComponent<game::SceneKeeper>();
  const host::Ref<PlayManager> play = keeper ? keeper->node().getComponent<PlayManager>() : nullptr;
  if (!play)
    throw CommandLineError("--scene: \"" + session.options().sceneName +
                           "\" has no SceneKeeper with a PlayManager: a balance run plays the game's scene");
  return play;
}

}  // namespace

void checkBalanceScene(const RunOptions& run) {
  Session session(gameOptions(run, run.engine.seed));
  playManagerOf(session);
}

std::string playBalanceGame(const RunOptions& run, const BalanceGame& game) {
  const std::uint64_t budget = run.balance ? run.balance->frameBudget : BalanceOptions{}.frameBudget;
  Session session(gameOptions(run, game.seed));
  // The record the game starts from: read back by the first frame as a stored record would be.
  game::MasterData::PlayerClass::level = game.level;
  game::MasterData::PlayerClass::money = 0;
  game::MasterData::PlayerClass::playNum = 0;
  game::MasterData::DataSave();

  host::Engine& engine = session.engine();
  const host::Ref<PlayManager> play = playManagerOf(session);
  const host::Ref<game::SceneKeeper> keeper = play->node().getComponent<game::SceneKeeper>();
  GameTally tally;
  std::uint64_t frames = 0;
  while (frames < budget) {
    engine.runFrame();
    ++frames;
    if (!keeper || !play) throw std::runtime_error("the scene's SceneKeeper or PlayManager went away");
    if (!tally.observe(keeper->node(), *play)) break;
  }
  return tally.json(run, game, frames, engine.config().fixedDelta.value_or(0)).dump();
}

}  // namespace app
