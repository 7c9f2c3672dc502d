#include "game/device/sound_func.h"

#include <string>

#include "game/flow/master_data.h"
#include "host/audio/audio.h"

namespace game {
namespace {

host::Audio* audible() {
  host::Audio* audio = host::Audio::find();
  return audio && MasterData::ConfigClass::sound ? audio : nullptr;
}

}  // namespace

void SoundFunc::PlaySound(const char* name) {
  if (host::Audio* audio = audible()) audio->play(name);
}

void SoundFunc::PlayTensionTick(std::int32_t quarter) {
  if (host::Audio* audio = audible()) audio->play("Sound/Tension" + std::to_string(quarter));
}

void SoundFunc::PlayMusic(const char* name) {
  if (host::Audio* audio = audible()) audio->playMusic(name);
}

void SoundFunc::StopMusic() {
  if (host::Audio* audio = host::Audio::find()) audio->stopMusic();
}

void SoundFunc::PauseMusic() {
  if (host::Audio* audio = host::Audio::find()) audio->pauseMusic();
}

}  // namespace game
