#pragma once
// The game's sounds by resource name, played through the host's audio module while the player's
// sound option (MasterData::ConfigClass::sound) is on. Runs without an audio module stay silent.

namespace game {

class SoundFunc {
 public:
  static constexpr const char* kPlace = "Sound/Place";
  static constexpr const char* kMoney = "Sound/Money";
  static constexpr const char* kExplosion = "Sound/Explosion";
  static constexpr const char* kLevelUp = "Sound/LevelUp";
  static constexpr const char* kClear = "Sound/Clear";
  static constexpr const char* kCountdown = "Sound/Countdown";
  static constexpr const char* kButton = "Sound/Button";
  static constexpr const char* kMusic = "Sound/Music";

  static void PlaySound(const char* name);
  // The start and play screens' loop; it keeps playing from one to the other.
  static void PlayMusic();
  // Fades the loop out, whatever the option says.
  static void StopMusic();
};

}  // namespace game
