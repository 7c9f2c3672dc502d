#include "platform/ad_mediation.h"

namespace platform {

std::string AdReward::text() const { return "Reward(" + label + ", " + std::to_string(amount) + ")"; }

}  // namespace platform
