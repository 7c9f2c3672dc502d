#pragma once
// The limits of a person at the controls, for the built-in player: how late a press comes after
// the moment the player means it, how long a finger stays down, how often a press slips well
// early or late, and whether the continue is taken. The perfect model has none of these limits.
// Skill presets are named sets of the same parameters.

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
  float reactionSpread = 0.2f;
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

  float reactionTime();
  float holdTime();
  // Seconds added to a press: 0, or for a slip, +/- 0.5 to 1 times slipSeconds.
  float slip();

 private:
  double uniform();  // [0, 1)
  float logNormal(float median, float spread);

  PlayerModel model_;
  std::mt19937_64 bits_;
};

}  // namespace game
