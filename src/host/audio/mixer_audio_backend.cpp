#include "host/audio/mixer_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace host {
namespace {

// 1024 frames at 44100 Hz: a button's click follows the press within about 25 ms.
constexpr int kBufferFrames = 1024;

int milliseconds(float seconds) { return static_cast<int>(seconds * 1000.0f + 0.5f); }

bool openDriver(const char* driver, std::string& error) {
  // An override, so that SDL_AUDIODRIVER in the environment cannot undo the choice of the dummy driver.
  if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  if (Mix_OpenAudio(MixerAudioBackend::kFrequency, AUDIO_S16SYS, MIX_DEFAULT_CHANNELS, kBufferFrames) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(MixerAudioBackend::kChannels);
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
void haltHeldMusic() {
  if (!Mix_PausedMusic()) return;
  Mix_HaltMusic();
  Mix_ResumeMusic();  // and unpaused, so that the next music cannot start held
}

}  // namespace

struct MixerAudioBackend::Clips {
  struct Clip {
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
    std::vector<std::uint8_t> bytes;  // what the music streams from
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
  return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend());
}

MixerAudioBackend::MixerAudioBackend() : clips_(std::make_unique<Clips>()) {}

MixerAudioBackend::~MixerAudioBackend() {
  Mix_HaltMusic();
  Mix_HaltChannel(-1);
  for (Clips::Clip& c : clips_->list) {
    if (c.chunk) Mix_FreeChunk(c.chunk);
    if (c.music) Mix_FreeMusic(c.music);
  }
}

std::optional<AudioBackend::ClipId> MixerAudioBackend::load(const std::string&, ClipKind kind, SoundFormat format,
                                                            std::vector<std::uint8_t> bytes, std::string& error) {
  Clips::Clip clip;
  clip.bytes = std::move(bytes);
  SDL_RWops* rw = SDL_RWFromConstMem(clip.bytes.data(), static_cast<int>(clip.bytes.size()));
  if (kind == ClipKind::Music) {
    clip.music = Mix_LoadMUSType_RW(rw, format == SoundFormat::OggVorbis ? MUS_OGG : MUS_WAV, 1);
  } else {
    clip.chunk = Mix_LoadWAV_RW(rw, 1);
    clip.bytes = {};  // the chunk holds its own converted copy
  }
  if (!clip.chunk && !clip.music) {
    error = Mix_GetError();
    return std::nullopt;
  }
  clips_->list.push_back(std::move(clip));
  return clips_->list.size() - 1;
}

void MixerAudioBackend::pauseMusic() { Mix_PauseMusic(); }

void MixerAudioBackend::resumeMusic() { Mix_ResumeMusic(); }

void MixerAudioBackend::play(ClipId clip) { Mix_PlayChannel(-1, clips_->list[clip].chunk, 0); }

void MixerAudioBackend::playMusic(ClipId clip, float fadeSeconds) {
  haltHeldMusic();
  // Mix_FadeInMusic waits, sleeping on this thread, for a fade-out to end: cut it short instead.
  if (Mix_FadingMusic() == MIX_FADING_OUT) Mix_HaltMusic();
  Mix_FadeInMusic(clips_->list[clip].music, -1, milliseconds(fadeSeconds));
}

void MixerAudioBackend::stopMusic(float fadeSeconds) {
  haltHeldMusic();
  if (!Mix_PlayingMusic()) return;
  if (fadeSeconds <= 0 || Mix_FadeOutMusic(milliseconds(fadeSeconds)) == 0) Mix_HaltMusic();
}

}  // namespace host
