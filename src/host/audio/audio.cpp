#include "host/audio/audio.h"

#include "host/audio/mixer_audio_backend.h"
#include "host/audio/null_audio_backend.h"
#include "host/audio/wav_file.h"
#include "host/log.h"
#include "host/regular_file.h"

namespace host {
namespace {

// The whole file in one read: the music is some 600 KB, read at the first start screen.
std::vector<std::uint8_t> readBytes(const std::filesystem::path& file) {
  const std::string text = readRegularFile(file, kMaxSoundFileBytes);
  return {text.begin(), text.end()};
}

}  // namespace

Audio& Audio::install(Engine& engine, AudioConfig config) {
  std::unique_ptr<AudioBackend> backend;
  if (config.mode != RunMode::Headless && !config.muted) {
    std::string error;
    backend = MixerAudioBackend::open(config.mode == RunMode::Offscreen, error);
    if (!backend) Log::error("audio: no sound driver opens (" + error + "); the game goes on without sound");
  }
  if (!backend) backend = std::make_unique<NullAudioBackend>();
  return static_cast<Audio&>(
      engine.addModule(std::make_unique<Audio>(std::move(backend), engine.config().assetRoot, config.muted)));
}

Audio* Audio::find() { return Engine::exists() ? Engine::current().findModule<Audio>() : nullptr; }

Audio::Audio(std::unique_ptr<AudioBackend> backend, std::filesystem::path assetRoot, bool muted)
    : backend_(std::move(backend)), root_(std::move(assetRoot)), muted_(muted) {}

std::optional<AudioBackend::ClipId> Audio::clip(std::string_view name, ClipKind kind) {
  if (const auto it = clips_.find(name); it != clips_.end()) return it->second;
  const std::string path(name);
  const std::filesystem::path file = root_ / (path + ".wav");
  std::optional<AudioBackend::ClipId> id;
  std::string error;
  try {
    std::vector<std::uint8_t> bytes = readBytes(file);
    const auto parsed = parseWav(bytes);
    if (const auto* reason = std::get_if<std::string>(&parsed))
      error = *reason;
    else
      id = backend_->load(path, kind, std::move(bytes), error);
  } catch (const FileReadError& e) {
    error = e.what();
  }
  if (!id)
    Log::error("sound \"" + path + "\": cannot play " + file.string() + " (" + error + "); the game goes on without it");
  return clips_.emplace(path, id).first->second;
}

void Audio::play(std::string_view name) {
  if (muted_) return;
  if (const auto id = clip(name, ClipKind::Effect)) {
    backend_->play(*id);
    Log::write("PlaySound(" + std::string(name) + ")");
  }
}

void Audio::playMusic(std::string_view name) {
  if (muted_ || music_ == name) return;
  if (const auto id = clip(name, ClipKind::Music)) {
    backend_->playMusic(*id, kMusicFadeInSeconds);
    music_ = name;
    Log::write("PlaySound(" + music_ + ")");
  }
}

void Audio::stopMusic() {
  if (music_.empty()) return;
  backend_->stopMusic(kMusicFadeOutSeconds);
  music_.clear();
}

}  // namespace host
