#pragma once
// The limits of a person at the controls, for the built-in player: how late a press comes after
// the moment the player means it, how that timing settles with practice and is corrected after an
// early or late press, how long a finger stays down, how often a press slips well early or late,
// whether the player holds through a run of boards to build tension, and whether the continue is
// taken. The perfect model has none of these limits. Skill presets are named sets of the same
// parameters.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace game {

enum class ContinuePolicy { Always, Once, Never };

struct PlayerModel {
  std::string skill = "perfect";
  // Perfect: presses in the first frame in which a press lands on a board, holds one frame, and
  // takes decisions at once. The fields below apply only when this is false.
  bool perfect = true;
  // Reaction time in seconds, log-normal: the median, and the spread as the standard deviation of
  // its natural logarithm (about two draws in three lie within median / e^spread .. median * e^spread).
  // A practised player starts its reaction one median ahead of the moment it aims at, so a press
  // comes (reaction - median) after that moment.
  float reactionMedian = 0.25f;
  float reactionSpread = 0.2f;  // of a player's first presses; practice narrows it (below)
  // Practice: the spread of a game's n-th aimed press (n from 0) is
  // reactionSpread * (practisedShare + (1 - practisedShare) * e^(-n / practicePresses)).
  float practisedShare = 1;  // 1: no learning
  float practicePresses = 40;
  // A player's constant error, seconds: its aim starts this early (< 0) or late, drawn once a game
  // from a normal distribution of this standard deviation. After every aimed press the aim moves
  // back by `correction` times the error that press landed with (a slip aside: the player knows
  // it slipped), so a late press is followed by an earlier one.
  float biasSpread = 0;
  float correction = 0;
  // The chance that a press aimed at the first board of a run of boards is held on purpose until
  // the run has passed: the placings follow one another wherever the belt is, and the tension
  // gauge fills while the finger stays down.
  float holdThroughChance = 0;
  // How long a finger stays down, seconds, log-normal in the same way. A hold that outlasts a
  // placing starts the next one wherever the belt is.
  float holdMedian = 0.1f;
  float holdSpread = 0.3f;
  // The share of presses that slip: they come early or late by 0.5 to 1 times slipSeconds.
  float slipChance = 0;
  float slipSeconds = 0.2f;
  ContinuePolicy continuePolicy = ContinuePolicy::Always;
};

// "novice", "casual", "expert" or "perfect"; none for another name.
std::optional<PlayerModel> playerModelNamed(std::string_view skill);
inline constexpr const char* kSkillNames = "novice, casual, expert or perfect";
// "always", "once" (one continue per stage) or "never"; none for another word.
std::optional<ContinuePolicy> continuePolicyNamed(std::string_view word);
// The word of a policy, as continuePolicyNamed reads it.
const char* continuePolicyName(ContinuePolicy policy);

// The draws of one player, from a stream of its own: the game's random source is left alone, so a
// human player meets the same stage and pieces as a perfect one with the same seed. The standard
// fixes mt19937_64's output but not its distributions', so the distributions are written here and
// a seed gives the same draws with every standard library.
class PlayerDraws {
 public:
  PlayerDraws(const PlayerModel& model, std::uint64_t seed);

  // A reaction to a cue (a button), at the spread of a first press.
  float reactionTime();
  // Seconds from the moment aimed at to an aimed press, slips left out: the reaction at this
  // press's practised spread, less the median, plus the aim's constant error. Each call is the
  // next press: it counts the press and corrects the aim by what it landed with.
  float aimedPressError();
  float holdTime();
  // Seconds added to a press: 0, or for a slip, +/- 0.5 to 1 times slipSeconds.
  float slip();
  // Whether this press is held through the run of boards it starts.
  bool holdThrough();
  // The spread of the next aimed press (the log-normal sigma).
  float practisedSpread() const;

 private:
  double uniform();  // [0, 1)
  double normal();
  float logNormal(float median, float spread);

  PlayerModel model_;
  std::mt19937_64 bits_;
  int aimedPresses_ = 0;
  double aimBias_ = 0;  // seconds
};

}  // namespace game
