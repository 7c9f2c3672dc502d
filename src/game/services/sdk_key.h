#pragma once
// SDK keys are secrets: they come from the scene data or, when the scene leaves them empty (as the
// shared scene files do), from the environment of the run. They are handed to the SDK only and
// never written to the log.

#include <string>

namespace game {

// `sceneValue` when set, otherwise the value of the environment variable `variable` (or empty).
std::string SdkKeyFromSceneOrEnvironment(const std::string& sceneValue, const char* variable);

}  // namespace game
