// The SDL_mixer that `make build` makes (scripts/build-sdl-mixer) against Debian's: every sound the
// game plays as a chunk comes out of both as the same bytes in the device's format.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "host/audio/mixer_audio_backend.h"
#include "host/resources.h"

namespace {

#if defined(SUSHI_BUILT_MIXER)  // a build that compares its own SDL_mixer with Debian's

namespace fs = std::filesystem;

using Decoded = std::map<std::string, std::vector<Uint8>>;  // by file name

// Every WAV file under assets/Sound, loaded as the game loads an effect, on a device opened in the
// game's format on SDL's dummy driver; what went wrong in `error`.
Decoded decodeSounds(void* library, std::string& error) {
  const auto openAudio = reinterpret_cast<decltype(&Mix_OpenAudio)>(SDL_LoadFunction(library, "Mix_OpenAudio"));
  const auto closeAudio = reinterpret_cast<decltype(&Mix_CloseAudio)>(SDL_LoadFunction(library, "Mix_CloseAudio"));
  const auto loadWav = reinterpret_cast<decltype(&Mix_LoadWAV_RW)>(SDL_LoadFunction(library, "Mix_LoadWAV_RW"));
  const auto freeChunk = reinterpret_cast<decltype(&Mix_FreeChunk)>(SDL_LoadFunction(library, "Mix_FreeChunk"));
  if (!openAudio || !closeAudio || !loadWav || !freeChunk) {
    error = SDL_GetError();
    return {};
  }
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
      openAudio(host::MixerAudioBackend::kFrequency, AUDIO_S16SYS, MIX_DEFAULT_CHANNELS, 1024) != 0) {
    error = std::string("no device: ") + SDL_GetError();
    return {};
  }
  Decoded decoded;
  for (const auto& entry : fs::directory_iterator(host::defaultAssetRoot() / "Sound")) {
    if (entry.path().extension() != ".wav") continue;
    Mix_Chunk* chunk = loadWav(SDL_RWFromFile(entry.path().c_str(), "rb"), 1);
    if (!chunk) {
      error += entry.path().filename().string() + ": " + SDL_GetError() + "\n";
      continue;
    }
    decoded[entry.path().filename().string()].assign(chunk->abuf, chunk->abuf + chunk->alen);
    freeChunk(chunk);
  }
  closeAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return decoded;
}

// What differs between the two libraries' chunks; empty when every sound is the same. Both are
// loaded by their paths (by its soname alone Debian's would be whichever library of that soname
// the process holds) and stay loaded, so the two are two libraries.
std::string differences(const char* debiansPath, const char* oursPath) {
  void* debians = SDL_LoadObject(debiansPath);
  void* ours = SDL_LoadObject(oursPath);
  if (!debians || !ours) return SDL_GetError();
  if (SDL_LoadFunction(debians, "Mix_LoadWAV_RW") == SDL_LoadFunction(ours, "Mix_LoadWAV_RW")) {
    return "both paths reached one library";
  }
  std::string error;
  const Decoded expected = decodeSounds(debians, error);
  const Decoded actual = decodeSounds(ours, error);
  if (!error.empty()) return error;
  if (expected.size() < 10) return std::to_string(expected.size()) + " sounds decoded, the game has more";
  std::string found;
  for (const auto& [name, bytes] : expected) {
    const auto decoded = actual.find(name);
    if (decoded == actual.end()) {
      found += name + ": not decoded by ours\n";
    } else if (bytes.empty() || decoded->second != bytes) {
      found += name + ": " + std::to_string(decoded->second.size()) + " bytes against " + std::to_string(bytes.size()) +
               (bytes.empty() ? "\n" : ", different\n");
    }
  }
  return found;
}

#endif

TEST(MixerBuild, DecodesEverySoundAsDebiansLibraryDoes) {
#if !defined(SUSHI_BUILT_MIXER)
  GTEST_SKIP() << "this build loads Debian's SDL_mixer itself";
#else
  // In a process of its own: SDL has one device for the process, which another test of this run
  // may hold open to its end.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const std::string found = differences(SUSHI_DEBIAN_MIXER, SUSHI_BUILT_MIXER);
        std::fputs(found.c_str(), stderr);
        std::exit(found.empty() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
#endif
}

}  // namespace
