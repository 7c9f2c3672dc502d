#include "game/play/player_model.h"

#include <cmath>
#include <numbers>

namespace game {

std::optional<PlayerModel> playerModelNamed(std::string_view skill) {
  // Reaction medians: touch responses to a visual cue come near 0.25 s for practised adults, later
  // for people new to a task. The spreads of a first press (the median times the spread: casual
  // 37 ms, novice 75 ms, expert 22 ms) and their narrowing with practice follow timing studies of
  // presses to a moving target and of tapping to a beat (README, "The players"): tens of
  // milliseconds for untrained adults, less with practice; a constant error of some tens of
  // milliseconds that knowledge of the result corrects. Slips (a lapse, not a misjudged moment)
  // have no published figure behind them and are kept rare. A tap lasts about 0.1 s.
  if (skill == "perfect") return PlayerModel{};
  if (skill == "novice")
    return PlayerModel{.skill = "novice", .perfect = false, .reactionMedian = 0.3f, .reactionSpread = 0.25f,
                       .practisedShare = 0.7f, .practicePresses = 60, .biasSpread = 0.03f, .correction = 0.3f,
                       .holdMedian = 0.14f, .holdSpread = 0.45f, .slipChance = 0.01f, .continuePolicy = ContinuePolicy::Once};
  if (skill == "casual")
    return PlayerModel{.skill = "casual", .perfect = false, .reactionMedian = 0.25f, .reactionSpread = 0.15f,
                       .practisedShare = 0.75f, .practicePresses = 50, .biasSpread = 0.02f, .correction = 0.4f,
                       .holdMedian = 0.12f, .holdSpread = 0.35f, .slipChance = 0.005f, .continuePolicy = ContinuePolicy::Once};
  if (skill == "expert")
    return PlayerModel{.skill = "expert", .perfect = false, .reactionMedian = 0.22f, .reactionSpread = 0.1f,
                       .practisedShare = 0.85f, .practicePresses = 40, .biasSpread = 0.01f, .correction = 0.5f,
                       .holdMedian = 0.1f, .holdSpread = 0.25f, .slipChance = 0.002f, .continuePolicy = ContinuePolicy::Once};
  return std::nullopt;
}

std::optional<ContinuePolicy> continuePolicyNamed(std::string_view word) {
  if (word == "always") return ContinuePolicy::Always;
  if (word == "once") return ContinuePolicy::Once;
  if (word == "never") return ContinuePolicy::Never;
  return std::nullopt;
}

const char* continuePolicyName(ContinuePolicy policy) {
  switch (policy) {
    case ContinuePolicy::Always: return "always";
    case ContinuePolicy::Once: return "once";
    case ContinuePolicy::Never: return "never";
  }
  return "always";
}

PlayerDraws::PlayerDraws(const PlayerModel& model, std::uint64_t seed)
    : model_(model), bits_(seed ^ 0x9e3779b97f4a7c15ull) {
  // Drawn only when asked for, so a model without a constant error keeps the draws it always had.
  if (model_.biasSpread > 0) aimBias_ = model_.biasSpread * normal();
}

double PlayerDraws::uniform() { return static_cast<double>(bits_() >> 11) * 0x1.0p-53; }

double PlayerDraws::normal() {
  // Box-Muller; 1 - u keeps the logarithm's argument above 0.
  return std::sqrt(-2.0 * std::log(1.0 - uniform())) * std::cos(2.0 * std::numbers::pi * uniform());
}

float PlayerDraws::logNormal(float median, float spread) { return static_cast<float>(median * std::exp(spread * normal())); }

float PlayerDraws::reactionTime() { return logNormal(model_.reactionMedian, model_.reactionSpread); }

float PlayerDraws::practisedSpread() const {
  const double left = std::exp(-aimedPresses_ / std::max(model_.practicePresses, 1e-3f));
  return static_cast<float>(model_.reactionSpread * (model_.practisedShare + (1 - model_.practisedShare) * left));
}

float PlayerDraws::aimedPressError() {
  const double error = logNormal(model_.reactionMedian, practisedSpread()) - model_.reactionMedian + aimBias_;
  ++aimedPresses_;
  aimBias_ -= model_.correction * error;
  return static_cast<float>(error);
}

bool PlayerDraws::holdThrough() { return model_.holdThroughChance > 0 && uniform() < model_.holdThroughChance; }

float PlayerDraws::holdTime() { return logNormal(model_.holdMedian, model_.holdSpread); }

float PlayerDraws::slip() {
  if (uniform() >= model_.slipChance) return 0;
  const double size = model_.slipSeconds * (0.5 + 0.5 * uniform());
  return static_cast<float>(uniform() < 0.5 ? -size : size);
}

}  // namespace game
