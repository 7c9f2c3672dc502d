#include "game/device/sound_func.h"

#include "game/flow/master_data.h"
#include "host/audio/audio.h"

namespace game {

void SoundFunc::PlaySound(const char* name) {
  if (host::Audio* audio = host::Audio::find(); audio && MasterData::ConfigClass::sound) audio->play(name);
}

void SoundFunc::PlayMusic() {
  if (host::Audio* audio = host::Audio::find(); audio && MasterData::ConfigClass::sound) audio->playMusic(kMusic);
}

void SoundFunc::StopMusic() {
  if (host::Audio* audio = host::Audio::find()) audio->stopMusic();
}

}  // namespace game
