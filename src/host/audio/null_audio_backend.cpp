#include "host/audio/null_audio_backend.h"

namespace host {

std::optional<AudioBackend::ClipId> NullAudioBackend::load(const std::string& name, ClipKind, SoundFormat,
                                                           std::vector<std::uint8_t>, std::string&) {
  names_.push_back(name);
  return names_.size() - 1;
}

void NullAudioBackend::play(ClipId clip) { ++plays_[names_[clip]]; }

void NullAudioBackend::playMusic(ClipId clip, float) { music_ = names_[clip]; }

void NullAudioBackend::stopMusic(float) { music_.clear(); }

int NullAudioBackend::plays(const std::string& name) const {
  const auto it = plays_.find(name);
  return it == plays_.end() ? 0 : it->second;
}

}  // namespace host
