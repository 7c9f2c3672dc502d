#include "game/services/sdk_key.h"

#include <cstdlib>

namespace game {

std::string SdkKeyFromSceneOrEnvironment(const std::string& sceneValue, const char* variable) {
  if (!sceneValue.empty()) return sceneValue;
  const char* fromEnvironment = std::getenv(variable);
  return fromEnvironment ? fromEnvironment : "";
}

}  // namespace game
