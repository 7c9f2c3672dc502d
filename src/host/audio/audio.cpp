#include "host/audio/audio.h"

#include <fstream>

#include "host/audio/mixer_audio_backend.h"
#include "host/audio/null_audio_backend.h"
#include "host/audio/ogg_vorbis_file.h"
#include "host/audio/wav_file.h"
#include "host/log.h"

namespace host {
namespace {

// The whole file in one read: the music is some 600 KB, read at the first start screen.
std::optional<std::vector<std::uint8_t>> readBytes(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (size < 0) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return std::nullopt;
  return bytes;
}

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
  std::string file = "assets/" + path + ".wav";
  std::string error = "no such file";
  std::optional<AudioBackend::ClipId> id;
  for (const SoundEncoding& encoding : kSoundEncodings) {
    auto bytes = readBytes(root_ / (path + encoding.extension));
    if (!bytes) continue;
    file = "assets/" + path + encoding.extension;
    if (auto reason = checkSoundFile(encoding.format, *bytes))
      error = std::move(*reason);
    else
      id = backend_->load(path, kind, encoding.format, std::move(*bytes), error);
    break;
  }
  if (!id) Log::error("sound \"" + path + "\": cannot play " + file + " (" + error + "); the game goes on without it");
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
