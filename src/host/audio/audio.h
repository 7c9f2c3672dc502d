#pragma once
// Sound as the game asks for it: effects and music by resource name ("Sound/Place" is
// assets/Sound/Place.ogg where the build packed Ogg Vorbis, else assets/Sound/Place.wav), behind a backend that game code never sees. Each clip is read and
// decoded once, on first use, and kept for the run. Every sound that starts logs "PlaySound(NAME)".
// A missing or broken file is one error line naming it; that sound then stays silent, the rest play.
//
// Headless and muted runs get the null backend and never open a device; offscreen runs play on
// SDL's dummy driver; windowed runs on the system's device, or the dummy driver when there is none.
// Opening audio never fails a run: without any driver the run goes on with the null backend.
// A name is an effect or the music, never both: it is decoded as what it was first asked for.

#include <filesystem>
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

  // Plays the effect once.
  void play(std::string_view name);
  // Loops the music, fading in; nothing when that music already plays.
  void playMusic(std::string_view name);
  // Fades the music out.
  void stopMusic();

  AudioBackend& backend() { return *backend_; }

 private:
  std::optional<AudioBackend::ClipId> clip(std::string_view name, ClipKind kind);

  std::unique_ptr<AudioBackend> backend_;
  std::filesystem::path root_;
  bool muted_;
  // Every clip asked for; none for one whose file could not be played, so its error shows once.
  std::map<std::string, std::optional<AudioBackend::ClipId>, std::less<>> clips_;
  std::string music_;  // the music playing, empty when none
};

}  // namespace host
