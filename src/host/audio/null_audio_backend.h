#pragma once
// The backend of headless runs and tests: no device, only a record of what was played. The record
// is a count per clip and the music now looping, so it stays small however long a run goes.

#include <map>
#include <string>
#include <vector>

#include "host/audio/audio_backend.h"

namespace host {

class NullAudioBackend final : public AudioBackend {
 public:
  std::optional<ClipId> load(const std::string& name, const std::filesystem::path& file, ClipKind kind,
                             SoundFormat format, std::span<const std::uint8_t> bytes, std::string& error) override;
  void play(ClipId clip) override;
  void playMusic(ClipId clip, float fadeSeconds) override;
  void stopMusic(float fadeSeconds) override;
  void pauseMusic() override { musicPaused_ = true; }
  void resumeMusic() override { musicPaused_ = false; }

  // How often the effect of that resource name was played.
  int plays(const std::string& name) const;
  // The resource name of the music looping now; empty when none.
  const std::string& music() const { return music_; }
  // Whether that music is held where it was.
  bool musicPaused() const { return musicPaused_; }
  // How often a music was started from its top.
  int musicStarts(const std::string& name) const;

 private:
  std::vector<std::string> names_;  // by clip id
  std::map<std::string, int> plays_;
  std::string music_;
  bool musicPaused_ = false;
  std::map<std::string, int> musicStarts_;
};

}  // namespace host
