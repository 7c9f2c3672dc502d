#pragma once
// Sound as the game asks for it: effects and music by resource name ("Sound/Place" is
// assets/Sound/Place.ogg where the build packed Ogg Vorbis, else assets/Sound/Place.wav), behind a backend that game code never sees. Each clip is read and
// decoded once, on first use, and kept for the run. Every sound that starts logs "PlaySound(NAME)".
// A missing or broken file is one error line naming it; that sound then stays silent, the rest play.
//
// Headless and muted runs get the null backend and never open a device; offscreen runs play on
// SDL's dummy driver; windowed runs on the system's device, or the dummy driver when there is none.
// Opening audio never fails a run: without any driver the run goes on with the null backend.
// The device opens off the path to the first frame: once a frame was presented, a windowed run
// tries the system's device on a thread of its own, and the module takes the device (or falls back
// to the dummy driver) at the start of the first frame after that thread is done; an offscreen run
// takes the dummy driver at the start of the second frame. Until then effects are dropped and the
// music asked for waits, logged when asked for; so sounds start from the second frame on, in a
// window a few frames later (the system's sound servers answer in some 10 to 100 ms).
// A name is an effect or the music, never both: it is decoded as what it was first asked for.

#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/audio/audio_backend.h"
#include "host/engine.h"
#include "host/frame_module.h"

namespace host {

struct AudioConfig {
  RunMode mode = RunMode::Headless;
  // Nothing plays in this run (`--mute`), and no device opens.
  bool muted = false;
};

class Audio final : public FrameModule {
 public:
  static constexpr float kMusicFadeInSeconds = 0.3f;
  static constexpr float kMusicFadeOutSeconds = 0.8f;

  // Adds the module with the backend the configuration calls for. Call before the scene loads.
  static Audio& install(Engine& engine, AudioConfig config);
  // The current engine's module; nullptr when there is no engine or no audio in it.
  static Audio* find();

  Audio(std::unique_ptr<AudioBackend> backend, std::filesystem::path assetRoot, bool muted);
  // A module whose SDL_mixer device opens after the first presented frame (see above).
  Audio(RunMode mode, std::filesystem::path assetRoot);
  ~Audio() override;

  void pollEvents(Engine&) override;
  void present(Engine&) override;

  // Plays the effect once.
  void play(std::string_view name);
  // Loops the music, fading in; nothing when that music already plays. Music held by pauseMusic
  // carries on from where it was held, so a screen that pauses it does not restart it from the top.
  void playMusic(std::string_view name);
  // Fades the music out.
  void stopMusic();
  // Holds the music where it is, until playMusic asks for it again (or for another).
  void pauseMusic();

  // Waits for the device when it is not open yet.
  AudioBackend& backend();

 private:
  std::optional<AudioBackend::ClipId> clip(std::string_view name, ClipKind kind);
  // Takes the device opened off the main thread, and starts the music asked for before.
  void takeDevice();

  std::unique_ptr<AudioBackend> backend_;  // null until the device is taken
  std::filesystem::path root_;
  bool muted_;
  // Every clip asked for; none for one whose file could not be played, so its error shows once.
  std::map<std::string, std::optional<AudioBackend::ClipId>, std::less<>> clips_;
  std::string music_;  // the music playing or held, empty when none
  bool paused_ = false;
  bool dummyDriver_ = false;
  std::future<void> systemDevice_;  // the system's device opening; invalid before it starts and once taken
  bool framePresented_ = false;
  std::string waitingMusic_;  // asked for before the device was taken
};

}  // namespace host
