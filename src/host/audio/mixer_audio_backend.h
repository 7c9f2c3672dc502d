#pragma once
// The backend of windowed and offscreen runs: SDL2 audio with SDL_mixer. Effects are decoded once
// into the device's format and played on the first free of kChannels channels; the music is
// streamed from its file as it plays, so none of it is held (the start screen's music is 1.3 MB).
//
// SDL's audio device opens with the first backend of a process and stays open to its end: closing
// it joins SDL's audio thread, which sleeps a buffer or two first (about 90 ms a close with the
// dummy driver), a cost every run's exit and every test's engine would pay. The first open also
// picks the driver: the system's device, or SDL's "dummy" driver, which plays silently. SDL_mixer
// itself loads with the device (host/audio/mixer_library.h).

#include <memory>

#include "host/audio/audio_backend.h"

namespace host {

struct MixerLibrary;

class MixerAudioBackend final : public AudioBackend {
 public:
  static constexpr int kChannels = 16;
  static constexpr int kFrequency = 44100;  // the sound files' rate: effects load without resampling

  // The backend over the process's device, opened now if it is not yet: with `dummyDriver`, SDL's
  // dummy driver; otherwise the system's device, and the dummy driver when there is none. Null,
  // with the reason in `error`, when no driver opens.
  static std::unique_ptr<MixerAudioBackend> open(bool dummyDriver, std::string& error);
  // Tries the system's device once, unless a device is open already; `open` then takes it. It sets
  // no SDL hint (the dummy driver's is set by `open`), so it may run on a thread of its own while the
  // main thread runs frames.
  static void openSystemDevice();
  ~MixerAudioBackend() override;

  std::optional<ClipId> load(const std::string& name, const std::filesystem::path& file, ClipKind kind,
                             SoundFormat format, std::span<const std::uint8_t> bytes, std::string& error) override;
  void play(ClipId clip) override;
  void playMusic(ClipId clip, float fadeSeconds) override;
  void stopMusic(float fadeSeconds) override;
  void pauseMusic() override;
  void resumeMusic() override;

 private:
  explicit MixerAudioBackend(const MixerLibrary& mix);
  const MixerLibrary& mix_;  // the process's, loaded with the device
  struct Clips;
  std::unique_ptr<Clips> clips_;
};

}  // namespace host
