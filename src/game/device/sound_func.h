#pragma once
// The game's sounds by resource name, played through the host's audio module while the player's
// sound option (MasterData::ConfigClass::sound) is on. Runs without an audio module stay silent.

#include <cstdint>

namespace game {

class SoundFunc {
 public:
  static constexpr const char* kPlace = "Sound/Place";
  static constexpr const char* kMoney = "Sound/Money";
  static constexpr const char* kCoin = "Sound/Coin";  // one coin reaching the counter
  static constexpr const char* kExplosion = "Sound/Explosion";
  static constexpr const char* kLevelUp = "Sound/LevelUp";
  static constexpr const char* kClear = "Sound/Clear";
  static constexpr const char* kCountdown = "Sound/Countdown";
  static constexpr const char* kButton = "Sound/Button";
  static constexpr const char* kStart = "Sound/Start";    // the tap that starts play
  static constexpr const char* kSwing = "Sound/Swing";    // the paddle swinging down
  static constexpr const char* kAppear = "Sound/Appear";  // a new piece on the paddle
  static constexpr const char* kOffer = "Sound/Offer";    // the continue offer opening
  static constexpr const char* kGameOver = "Sound/GameOver";
  // The start screen's loop and the play screen's.
  static constexpr const char* kMusic = "Sound/Music";
  static constexpr const char* kPlayMusic = "Sound/PlayMusic";
  // Ticks of the filling tension gauge at its quarters (the full gauge has the level-up's own
  // sound), each a step higher.
  static constexpr std::int32_t kTensionTicks = 3;

  static void PlaySound(const char* name);
  // The tick for the gauge's `quarter` (1 to kTensionTicks): "Sound/Tension1" and on.
  static void PlayTensionTick(std::int32_t quarter);
  // Loops `name`; music held by PauseMusic goes on from where it was held.
  static void PlayMusic(const char* name);
  // Fades the loop out, whatever the option says.
  static void StopMusic();
  // Holds the loop where it is, whatever the option says.
  static void PauseMusic();
};

}  // namespace game
