#include "game/play/player_model.h"

#include <cmath>
#include <numbers>

namespace game {

std::optional<PlayerModel> playerModelNamed(std::string_view skill) {
  // Touch reaction times to a visual cue have a median near 0.25 s for practised adults and come
  // later and more scattered for people new to a task; a tap lasts about 0.1 s.
  if (skill == "perfect") return PlayerModel{};
  if (skill == "novice")
    return PlayerModel{.skill = "novice", .perfect = false, .reactionMedian = 0.3f, .reactionSpread = 0.25f,
                       .holdMedian = 0.14f, .holdSpread = 0.45f, .slipChance = 0.05f, .continuePolicy = ContinuePolicy::Once};
  if (skill == "casual")
    return PlayerModel{.skill = "casual", .perfect = false, .reactionMedian = 0.25f, .reactionSpread = 0.15f,
                       .holdMedian = 0.12f, .holdSpread = 0.35f, .slipChance = 0.02f, .continuePolicy = ContinuePolicy::Once};
  if (skill == "expert")
    return PlayerModel{.skill = "expert", .perfect = false, .reactionMedian = 0.22f, .reactionSpread = 0.1f,
                       .holdMedian = 0.1f, .holdSpread = 0.25f, .slipChance = 0.005f, .continuePolicy = ContinuePolicy::Once};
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
    : model_(model), bits_(seed ^ 0x9e3779b97f4a7c15ull) {}

double PlayerDraws::uniform() { return static_cast<double>(bits_() >> 11) * 0x1.0p-53; }

float PlayerDraws::logNormal(float median, float spread) {
  // Box-Muller; 1 - u keeps the logarithm's argument above 0.
  const double normal = std::sqrt(-2.0 * std::log(1.0 - uniform())) * std::cos(2.0 * std::numbers::pi * uniform());
  return static_cast<float>(median * std::exp(spread * normal));
}

float PlayerDraws::reactionTime() { return logNormal(model_.reactionMedian, model_.reactionSpread); }

float PlayerDraws::holdTime() { return logNormal(model_.holdMedian, model_.holdSpread); }

float PlayerDraws::slip() {
  if (uniform() >= model_.slipChance) return 0;
  const double size = model_.slipSeconds * (0.5 + 0.5 * uniform());
  return static_cast<float>(uniform() < 0.5 ? -size : size);
}

}  // namespace game
