#include "host/audio/mixer_audio_backend.h"

#include <SDL.h>

#include <vector>

#include "host/audio/mixer_library.h"

namespace host {
namespace {

// 1024 frames at 44100 Hz: a button's click follows the press within about 25 ms.
constexpr int kBufferFrames = 1024;

int milliseconds(float seconds) { return static_cast<int>(seconds * 1000.0f + 0.5f); }

bool openDriver(const char* driver, std::string& error) {
  const MixerLibrary* mix = mixerLibrary(error);
  if (!mix) return false;
  // An override, so that SDL_AUDIODRIVER in the environment cannot undo the choice of the dummy driver.
  if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  if (mix->openAudio(MixerAudioBackend::kFrequency, AUDIO_S16SYS, MIX_DEFAULT_CHANNELS, kBufferFrames) != 0) {
    error = SDL_GetError();  // SDL_mixer reports through SDL's error
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  mix->allocateChannels(MixerAudioBackend::kChannels);
  return true;
}

// The process's device: each driver tried once, then open to the end or known to be missing.
struct Device {
  bool systemTried = false;
  bool dummyTried = false;
  bool open = false;
  std::string failure;
};

Device& device() {
  static Device d;
  return d;
}

// Held music does not run its fades (the mixer skips it): a stop or a change halts it at once.
void haltHeldMusic(const MixerLibrary& mix) {
  if (!mix.pausedMusic()) return;
  mix.haltMusic();
  mix.resumeMusic();  // and unpaused, so that the next music cannot start held
}

}  // namespace

struct MixerAudioBackend::Clips {
  struct Clip {
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
  };
  std::vector<Clip> list;
};

void MixerAudioBackend::openSystemDevice() {
  Device& d = device();
  if (d.systemTried || d.open) return;
  d.systemTried = true;
  d.open = openDriver(nullptr, d.failure);
}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(bool dummyDriver, std::string& error) {
  Device& d = device();
  if (!dummyDriver) openSystemDevice();
  if (!d.open && !d.dummyTried) {
    d.dummyTried = true;
    d.open = openDriver("dummy", d.failure);
  }
  if (!d.open) {
    error = d.failure;
    return nullptr;
  }
  return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(*mixerLibrary(error)));  // loaded with the device
}

MixerAudioBackend::MixerAudioBackend(const MixerLibrary& mix) : mix_(mix), clips_(std::make_unique<Clips>()) {}

MixerAudioBackend::~MixerAudioBackend() {
  mix_.haltMusic();
  mix_.haltChannel(-1);
  for (Clips::Clip& c : clips_->list) {
    if (c.chunk) mix_.freeChunk(c.chunk);
    if (c.music) mix_.freeMusic(c.music);
  }
}

std::optional<AudioBackend::ClipId> MixerAudioBackend::load(const std::string&, const std::filesystem::path& file,
                                                            ClipKind kind, SoundFormat format,
                                                            std::span<const std::uint8_t> bytes, std::string& error) {
  Clips::Clip clip;
  // The music reads its file as it plays. Were the file replaced since it was checked, the mixer's
  // own parser refuses it here or the music ends early: nothing worse.
  if (kind == ClipKind::Music) {
    if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb"))
      clip.music = mix_.loadMusic(rw, format == SoundFormat::OggVorbis ? MUS_OGG : MUS_WAV, 1);
  } else {
    clip.chunk = mix_.loadWav(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);  // converts a copy
  }
  if (!clip.chunk && !clip.music) {
    error = SDL_GetError();
    return std::nullopt;
  }
  clips_->list.push_back(std::move(clip));
  return clips_->list.size() - 1;
}

void MixerAudioBackend::pauseMusic() { mix_.pauseMusic(); }

void MixerAudioBackend::resumeMusic() { mix_.resumeMusic(); }

void MixerAudioBackend::play(ClipId clip) { mix_.playChannelTimed(-1, clips_->list[clip].chunk, 0, -1); }

void MixerAudioBackend::playMusic(ClipId clip, float fadeSeconds) {
  haltHeldMusic(mix_);
  // Mix_FadeInMusic waits, sleeping on this thread, for a fade-out to end: cut it short instead.
  if (mix_.fadingMusic() == MIX_FADING_OUT) mix_.haltMusic();
  mix_.fadeInMusic(clips_->list[clip].music, -1, milliseconds(fadeSeconds));
}

void MixerAudioBackend::stopMusic(float fadeSeconds) {
  haltHeldMusic(mix_);
  if (!mix_.playingMusic()) return;
  if (fadeSeconds <= 0 || mix_.fadeOutMusic(milliseconds(fadeSeconds)) == 0) mix_.haltMusic();
}

}  // namespace host
