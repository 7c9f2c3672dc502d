#pragma once
// What the audio module asks of a sound backend: decode checked WAV or Ogg Vorbis files into clips, play a clip
// once on a free channel, loop one clip as the music. The SDL_mixer backend plays through a device;
// the null backend (headless runs, tests) only records what it was asked to play.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace host {

enum class ClipKind { Effect, Music };
// How a clip's file is encoded: the desktop's assets are WAV, the browser build's Ogg Vorbis.
enum class SoundFormat { Wav, OggVorbis };

class AudioBackend {
 public:
  using ClipId = std::size_t;

  virtual ~AudioBackend() = default;
  // `bytes`, the content of `file` for the length of the call, have passed parseWav or
  // parseOggVorbis, as `format` says. Returns none, with the reason in `error`, when the backend
  // cannot decode them. Music is streamed as it plays: a backend streams it from `file`.
  virtual std::optional<ClipId> load(const std::string& name, const std::filesystem::path& file, ClipKind kind,
                                     SoundFormat format, std::span<const std::uint8_t> bytes, std::string& error) = 0;
  // An effect, once; dropped when every channel is busy.
  virtual void play(ClipId clip) = 0;
  // Replaces whatever music plays by `clip`, looped, fading in over `fadeSeconds`.
  virtual void playMusic(ClipId clip, float fadeSeconds) = 0;
  // Fades the music out over `fadeSeconds` (0: at once); nothing when none plays.
  virtual void stopMusic(float fadeSeconds) = 0;
  // Holds the music where it is; resumeMusic carries on from that point.
  virtual void pauseMusic() = 0;
  virtual void resumeMusic() = 0;
};

}  // namespace host
