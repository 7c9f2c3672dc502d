#include "host/audio/null_audio_backend.h"

namespace host {

std::optional<AudioBackend::ClipId> NullAudioBackend::load(const std::string& name, const std::filesystem::path&, ClipKind,
                                                           SoundFormat, std::span<const std::uint8_t>, std::string&) {
  names_.push_back(name);
  return names_.size() - 1;
}

void NullAudioBackend::play(ClipId clip) { ++plays_[names_[clip]]; }

void NullAudioBackend::playMusic(ClipId clip, float) {
  music_ = names_[clip];
  musicPaused_ = false;
  ++musicStarts_[music_];
}

void NullAudioBackend::stopMusic(float) {
  music_.clear();
  musicPaused_ = false;
}

namespace {
int countOf(const std::map<std::string, int>& counts, const std::string& name) {
  const auto it = counts.find(name);
  return it == counts.end() ? 0 : it->second;
}
}  // namespace

int NullAudioBackend::plays(const std::string& name) const { return countOf(plays_, name); }

int NullAudioBackend::musicStarts(const std::string& name) const { return countOf(musicStarts_, name); }

}  // namespace host
