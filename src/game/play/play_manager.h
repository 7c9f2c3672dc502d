#pragma once
// One stage of play: set-up for a level, the play loop that turns drags into placings, the
// placing itself with its hits and rewards, the conveyor lanes and the tension gauge.
// Sits on the UI root next to SceneKeeper.

#include <cstdint>
#include <optional>

#include "game/flow/master_data.h"
#include "game/play/hold_hint.h"
#include "host/component.h"
#include "host/node.h"
#include "host/ui/image.h"
#include "host/ui/text.h"

namespace game {

class PlayManager final : public host::Component {
 public:
  enum class ConditionType : std::int32_t { Play = 0, Success = 1, Failure = 2 };

  struct StatusClass {
    ConditionType conditionType = ConditionType::Play;
    std::int32_t sushiNum = 0;     // pieces landed on boards in this stage
    std::int32_t requiredNum = 0;  // pieces needed to clear it
    std::int32_t tentionLevel = 0; // 1 to 5 once the stage is set up
    MasterData::SushiIndex sushiIndex = MasterData::SushiIndex::Roll;  // kind of the piece last put on the player
    std::optional<host::SequenceHandle> moveEnumerator;                 // the lane sequence of the stage
  };

  // The player's rest pose: where it stands and where it faces between placings.
  static constexpr host::Vec3 kRestPosition{3, 1, 0};
  static constexpr host::Vec3 kRestForward{-1.5f, 1, 0};
  static constexpr host::Vec3 kDropPoint{0, 1, 0};
  // The swing down lowers the piece to just above the drop point; the pull back goes to the right.
  static constexpr host::Vec3 kLoweredForward{-7.5f, 1, 0};
  static constexpr host::Vec3 kPullBackForward{-3, 1, 0};
  static constexpr host::Vec3 kPullBackPosition{6, 1, 0};
  // The lowest local y of a piece's model (its rice's underside), where it rests on a board.
  static constexpr float kPieceUnderside = -0.15f;
  // Pieces landed on boards in one play that show the player has learnt the hold: the hint stops.
  static constexpr std::int32_t kLandingsThatTeachTheHold = 5;

  std::string_view typeName() const override { return "PlayManager"; }
  void onCreate() override;

  StatusClass Status;

  // Builds the stage for `level` behind the start panel and starts its lanes.
  void StageInitialize(std::int32_t level);
  // The play loop: ends one second of game time after the condition leaves Play. Only presses
  // that begin after it started place: the tap that handed over to it, still held in its first
  // frame, places nothing until it is lifted and pressed again.
  host::Sequence PlayGame();

  // The held piece (the last child of the player tagged "Sushi"), or none.
  host::NodeRef GetSushi();
  // Puts a new piece of a random kind on the player.
  void SetSushi();
  // One placing: swing down, drop onto what lies under the drop point, judge, pull back.
  host::Sequence MakeSushi(host::NodeRef sushi, float speed);
  void HitGeta(host::NodeRef sushi);
  void HitLane(host::NodeRef sushi);
  // The payout of a board hit: the money is added at once; a "+150" rises at the piece and coins
  // fly from it to the counter, which counts up as each arrives, with a punch and a clink, and
  // chimes at the last. Without a piece (or a camera) the coins arrive at once.
  host::Sequence GetMoney(MasterData::SushiIndex sushiIndex, host::NodeRef piece = {});

  // The conveyor: runs until stopped.
  host::Sequence MoveLane(host::NodeRef stage, float speed);
  // Moves a segment from the leading end of one lane to the trailing end of the other.
  void ChangeLane(host::NodeRef lane, host::NodeRef target);
  // The tension gauge: runs until stopped.
  host::Sequence TentionUp(host::Ref<host::Image> image);

  // round-to-even(atan(level) * maxNum / (pi / 2)) in single precision.
  static std::int32_t RequiredNum(std::int32_t level);
  // makeSpeed * (tentionRate * (level - 1) + 1) in single precision.
  static float MakingSpeed(std::int32_t tentionLevel);

 private:
  void PutPlayerAtRest();
  // The player holds a press that began in this play, off every control.
  bool Holding() const;
  // Turns and moves the player side by side, as one sequence.
  host::Sequence PlayerMotion(float speed, host::Vec3 forward, host::Vec3 position);
  // The "+150" over the piece: rises and fades.
  host::Sequence PriceLabel(std::int32_t price, host::NodeRef piece);
  // The counter shows the money less what is still flying to it.
  void ShowMoneyArrived();
  // The tension gauge's level-up: the banner pops, the gauge flashes into its new colour.
  host::Sequence LevelUpBanner();

  // Scene dependencies, bound at creation (host::SceneBinder). The templates this component
  // instances (stage, sushi, effects, money label) are bound as each instance is made.
  host::NodeRef player_;                // tagged "Player": holds the piece
  host::NodeRef play_, basis_;          // the panels "Play" and "Basis", direct children of this node
  host::Ref<host::Text> tentionLevel_;  // play: "Tention/Level"
  host::Ref<host::Image> tentionGage_;  // play: "Tention/Gage"
  host::Ref<host::Image> progressGage_; // basis: "Process/Gage"
  host::Ref<host::Text> moneyText_;     // basis: "Money"
  host::NodeRef moneyBox_, moneyCoin_;  // basis: "MoneyBox", "MoneyBox/Coin": the counter the coins fly to
  host::NodeRef missWord_;              // play: "MissWord", shown over a piece on the bare lane
  host::NodeRef levelUp_, tentionBadge_;  // play: "LevelUp" (the banner), "Tention/Badge"
  // Money added to the record whose coins have not reached the counter yet.
  std::int64_t moneyInFlight_ = 0;
  host::Ref<HoldHint> holdHint_;        // play: "Hint"

  std::uint64_t pressesBeforePlay_ = 0;  // InputSetting's press count when the play began
  std::int32_t landedThisPlay_ = 0;      // pieces landed on boards since the play began
};

void registerPlayComponents();

}  // namespace game
