#include "host/audio/audio.h"

#include <chrono>
#include <iterator>
#include <utility>

#include "host/audio/mixer_audio_backend.h"
#include "host/audio/null_audio_backend.h"
#include "host/audio/ogg_vorbis_file.h"
#include "host/audio/wav_file.h"
#include "host/log.h"
#include "host/regular_file.h"

namespace host {
namespace {

// The browser build packs its sounds as Ogg Vorbis, the desktop reads the WAVs the sound script
// writes: a name finds either, the compressed one first.
struct SoundEncoding {
  const char* extension;
  SoundFormat format;
};
constexpr SoundEncoding kSoundEncodings[] = {{".ogg", SoundFormat::OggVorbis}, {".wav", SoundFormat::Wav}};

// What is wrong with the file, or none.
std::optional<std::string> checkSoundFile(SoundFormat format, std::span<const std::uint8_t> bytes) {
  const auto reasonOf = [](const auto& parsed) -> std::optional<std::string> {
    if (const auto* reason = std::get_if<std::string>(&parsed)) return *reason;
    return std::nullopt;
  };
  return format == SoundFormat::Wav ? reasonOf(parseWav(bytes)) : reasonOf(parseOggVorbis(bytes));
}

}  // namespace

Audio& Audio::install(Engine& engine, AudioConfig config) {
  std::unique_ptr<Audio> audio;
  if (config.mode == RunMode::Headless || config.muted)
    audio = std::make_unique<Audio>(std::make_unique<NullAudioBackend>(), engine.config().assetRoot, config.muted);
  else
    audio = std::make_unique<Audio>(config.mode, engine.config().assetRoot);
  return static_cast<Audio&>(engine.addModule(std::move(audio)));
}

Audio* Audio::find() { return Engine::exists() ? Engine::current().findModule<Audio>() : nullptr; }

Audio::Audio(std::unique_ptr<AudioBackend> backend, std::filesystem::path assetRoot, bool muted)
    : backend_(std::move(backend)), root_(std::move(assetRoot)), muted_(muted) {}

Audio::Audio(RunMode mode, std::filesystem::path assetRoot)
    : root_(std::move(assetRoot)), muted_(false), dummyDriver_(mode == RunMode::Offscreen) {}

Audio::~Audio() {
  if (systemDevice_.valid()) systemDevice_.wait();
}

void Audio::present(Engine&) { framePresented_ = true; }

void Audio::pollEvents(Engine&) {
  if (backend_ || !framePresented_) return;
  // Probing the system's sound servers takes tens of milliseconds when there are none, and beside
  // the start-up (loading the driver, the scene, the first frame's shaders) it slowed the first
  // frame by some 15%; so it starts once a frame is on the screen. The browser build has no
  // threads to probe on (and one audio context to open): takeDevice opens it in place.
#if !defined(__EMSCRIPTEN__)
  if (!dummyDriver_ && !systemDevice_.valid()) {  // not started: the device is taken once, with it
    systemDevice_ = std::async(std::launch::async, &MixerAudioBackend::openSystemDevice);
    return;
  }
#endif
  if (systemDevice_.valid() && systemDevice_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  takeDevice();
}

AudioBackend& Audio::backend() {
  if (!backend_) takeDevice();
  return *backend_;
}

void Audio::takeDevice() {
  if (systemDevice_.valid()) systemDevice_.get();
  std::string error;
  backend_ = MixerAudioBackend::open(dummyDriver_, error);
  if (!backend_) {
    Log::error("audio: no sound driver opens (" + error + "); the game goes on without sound");
    backend_ = std::make_unique<NullAudioBackend>();
  }
  if (const std::string music = std::exchange(waitingMusic_, {}); !music.empty())
    if (const auto id = clip(music, ClipKind::Music)) {
      backend_->playMusic(*id, kMusicFadeInSeconds);
      if (paused_) backend_->pauseMusic();
    }
}

std::optional<AudioBackend::ClipId> Audio::clip(std::string_view name, ClipKind kind) {
  if (const auto it = clips_.find(name); it != clips_.end()) return it->second;
  const std::string path(name);
  std::filesystem::path file = root_ / (path + ".wav");
  std::optional<AudioBackend::ClipId> id;
  std::string error;
  // The first encoding whose file is there is the sound; with none, the error names the last (the WAV).
  for (const SoundEncoding& encoding : kSoundEncodings) {
    const std::filesystem::path candidate = root_ / (path + encoding.extension);
    std::error_code missing;
    const bool last = &encoding == &kSoundEncodings[std::size(kSoundEncodings) - 1];
    if (!last && !std::filesystem::exists(candidate, missing)) continue;
    file = candidate;
    try {
      // Mapped, not read: the checks read the music's headers only, and the backend streams the
      // rest from the file as it plays (an effect it decodes at once, reading it all).
      const MappedFile mapped(file, kMaxSoundFileBytes);
      const std::span<const std::uint8_t> bytes(mapped.data(), mapped.size());
      if (auto reason = checkSoundFile(encoding.format, bytes))
        error = std::move(*reason);
      else
        id = backend_->load(path, file, kind, encoding.format, bytes, error);
    } catch (const FileReadError& e) {
      error = e.what();
    }
    break;
  }
  if (!id)
    Log::error("sound \"" + path + "\": cannot play " + file.string() + " (" + error + "); the game goes on without it");
  return clips_.emplace(path, id).first->second;
}

void Audio::play(std::string_view name) {
  if (muted_ || !backend_) return;
  if (const auto id = clip(name, ClipKind::Effect)) {
    backend_->play(*id);
    Log::write("PlaySound(" + std::string(name) + ")");
  }
}

void Audio::playMusic(std::string_view name) {
  if (muted_) return;
  if (music_ == name) {
    if (paused_ && backend_) backend_->resumeMusic();
    paused_ = false;
    return;
  }
  if (!backend_) {
    waitingMusic_ = music_ = name;
    paused_ = false;
    Log::write("PlaySound(" + music_ + ")");
    return;
  }
  if (const auto id = clip(name, ClipKind::Music)) {
    backend_->playMusic(*id, kMusicFadeInSeconds);
    music_ = name;
    paused_ = false;
    Log::write("PlaySound(" + music_ + ")");
  }
}

void Audio::stopMusic() {
  if (music_.empty()) return;
  if (backend_) backend_->stopMusic(kMusicFadeOutSeconds);
  waitingMusic_.clear();
  music_.clear();
  paused_ = false;
}

void Audio::pauseMusic() {
  if (music_.empty() || paused_) return;
  if (backend_) backend_->pauseMusic();
  paused_ = true;
}

}  // namespace host
