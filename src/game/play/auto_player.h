#pragma once
// The built-in player of `--autoplay` and of balance runs: it leaves the start screen, places
// pieces, takes or declines the continue, and leaves the miss screen, through the same pointer
// input as a person. It reads the stage and judges every press by where the boards will be when
// the piece lands, at any frame time. Its PlayerModel says how human it is: the perfect model
// presses in the first frame in which a press lands on a board; a human one picks the board it
// can still reach, and its press comes with a drawn timing error (which practice narrows and the
// next press corrects), a drawn hold (sometimes through a whole run of boards) and sometimes a slip.

#include <array>
#include <optional>

#include "game/play/player_model.h"
#include "host/frame_module.h"
#include "host/math.h"
#include "host/object.h"

namespace host {
class Node;
}

namespace game {

class SceneKeeper;

class AutoPlayer final : public host::FrameModule {
 public:
  // `seed` seeds the model's draws (balance runs pass the game's seed).
  explicit AutoPlayer(PlayerModel model = {}, std::uint64_t seed = 0);

  void pollEvents(host::Engine& engine) override;

 private:
  // What a planned press is for: a plan made on one screen is dropped when another shows.
  enum class Purpose { Place, Continue, Decline, LeaveMiss };
  struct PlannedPress {
    Purpose purpose;
    bool aimed;  // at a board, rather than timed
    // Timed: the scaled game time at which the finger goes down. Aimed at `board`: seconds from
    // the moment that lands the piece on it (the reaction's deviation and any slip).
    double at;
    float holdSeconds;  // 0: released in the next frame
    host::Ref<host::Node> board;
  };

  // The belt's move per frame in world units: the largest of the last few moves seen (a frame in
  // which the belt stood still is not its rate), else the nominal lane speed times the frame time.
  float beltTravel(host::Engine& engine) const;
  void watchBelt(host::Node* forwardLane);
  // Belt moves from a press read in this frame's events to the ray that judges it: the belt moves
  // in the press's frame and in every frame until the swing down ends, at the current tension.
  int movesUntilRay(float dt) const;
  // Seconds from now to the press that lands the piece on the centre of `board` (below 0: past);
  // none when the belt stands or the board is not on the forward lane's line.
  std::optional<double> waitForBoard(host::Engine& engine, const host::Node& board);
  // The board whose landing press comes soonest but at least `lead` seconds from now.
  host::Node* boardToAimAt(host::Engine& engine, host::Node* forwardLane, double lead);
  // Seconds from the landing press on `first` to that on the last board of the unbroken run of
  // boards it starts (0 for a board on its own).
  float runSeconds(host::Engine& engine, host::Node* forwardLane, const host::Node& first);
  // True when a press in this frame lands the piece on a board.
  bool pressNowLands(host::Engine& engine, host::Node* forwardLane);
  // What the screen asks of the player now: none while nothing can be done (a placing under way).
  std::optional<Purpose> purposeNow(host::Engine& engine, host::Node* root);
  // Whether the planned press goes down in this frame; drops an aimed plan whose board is gone.
  bool plannedPressDue(host::Engine& engine, host::Node* forwardLane);
  void plan(host::Engine& engine, Purpose purpose, double delay, float hold, host::Node* board = nullptr);
  void press(host::Engine& engine, host::Vec2 at, float holdSeconds);
  // Where the press of a purpose goes: a button's centre, or the middle of the screen (off every button).
  std::optional<host::Vec2> target(host::Engine& engine, host::Node* root, Purpose purpose);

  host::Node* uiRoot(host::Engine& engine);
  // Looked up again only once gone: a walk of the whole tree every frame would cost more than the player.
  host::Node* tagged(host::Engine& engine, host::Ref<host::Node>& cache, const char* tag);

  PlayerModel model_;
  PlayerDraws draws_;
  std::optional<PlannedPress> planned_;
  bool holding_ = false;
  double releaseAt_ = 0;
  int cooldown_ = 0;  // frames to wait after a release, so a press is always seen released
  int continuesTaken_ = 0;  // in this stage

  host::Ref<host::Node> watchedSegment_;
  float watchedZ_ = 0;
  std::array<float, 4> recentMoves_{};
  int recentMoveCount_ = 0;
  int nextMove_ = 0;

  host::Ref<SceneKeeper> keeper_;
  host::Ref<host::Node> stage_;
  host::Ref<host::Node> player_;
};

}  // namespace game
