#include "host/audio/mixer_library.h"

#include <mutex>
#include <type_traits>

#include <SDL.h>

namespace host {
namespace {

#if defined(__EMSCRIPTEN__)

MixerLibrary linkedLibrary() {
  return {&Mix_OpenAudio,    &Mix_AllocateChannels, &Mix_LoadWAV_RW,   &Mix_LoadMUSType_RW,
          &Mix_FreeChunk,    &Mix_FreeMusic,        &Mix_PlayChannelTimed, &Mix_HaltChannel,
          &Mix_FadeInMusic,  &Mix_FadeOutMusic,     &Mix_HaltMusic,    &Mix_PauseMusic,
          &Mix_ResumeMusic,  &Mix_PausedMusic,      &Mix_PlayingMusic, &Mix_FadingMusic};
}

#else

// The library whose headers the game compiles against (its ABI): the build's own, WAV and Vorbis
// only, at SUSHI_MIXER_LIBRARY from the executable's folder when the build made one, else SDL_mixer
// 2's name on Linux, found where the system keeps its libraries. Empty, with the reason in `error`,
// when the executable's folder is unknown (a relative path would load from the working folder).
std::string libraryPath(std::string& error) {
#if defined(SUSHI_MIXER_LIBRARY)
  char* folder = SDL_GetBasePath();  // ends in '/'
  if (!folder) {
    error = std::string("cannot find the executable's folder for " SUSHI_MIXER_LIBRARY " (") + SDL_GetError() + ")";
    return {};
  }
  std::string path = std::string(folder) + SUSHI_MIXER_LIBRARY;
  SDL_free(folder);
  return path;
#else
  static_cast<void>(error);
  return "libSDL2_mixer-2.0.so.0";
#endif
}

// Kept to the end of the process, like the device it plays on.
bool loadLibrary(MixerLibrary& table, std::string& error) {
  const std::string path = libraryPath(error);
  if (path.empty()) return false;
  void* library = SDL_LoadObject(path.c_str());
  if (!library) {
    error = "cannot load " + path + " (" + SDL_GetError() + ")";
    return false;
  }
  bool complete = true;
  const auto resolve = [&](auto& function, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(SDL_LoadFunction(library, name));
    if (!function && complete) {
      complete = false;
      error = path + " has no " + name;
    }
  };
  resolve(table.openAudio, "Mix_OpenAudio");
  resolve(table.allocateChannels, "Mix_AllocateChannels");
  resolve(table.loadWav, "Mix_LoadWAV_RW");
  resolve(table.loadMusic, "Mix_LoadMUSType_RW");
  resolve(table.freeChunk, "Mix_FreeChunk");
  resolve(table.freeMusic, "Mix_FreeMusic");
  resolve(table.playChannelTimed, "Mix_PlayChannelTimed");
  resolve(table.haltChannel, "Mix_HaltChannel");
  resolve(table.fadeInMusic, "Mix_FadeInMusic");
  resolve(table.fadeOutMusic, "Mix_FadeOutMusic");
  resolve(table.haltMusic, "Mix_HaltMusic");
  resolve(table.pauseMusic, "Mix_PauseMusic");
  resolve(table.resumeMusic, "Mix_ResumeMusic");
  resolve(table.pausedMusic, "Mix_PausedMusic");
  resolve(table.playingMusic, "Mix_PlayingMusic");
  resolve(table.fadingMusic, "Mix_FadingMusic");
  return complete;
}

#endif

}  // namespace

const MixerLibrary* mixerLibrary(std::string& error) {
  static std::once_flag once;
  static MixerLibrary table{};
  static bool loaded = false;
  static std::string failure;
#if defined(__EMSCRIPTEN__)
  std::call_once(once, [] {
    table = linkedLibrary();
    loaded = true;
  });
#else
  std::call_once(once, [] { loaded = loadLibrary(table, failure); });
#endif
  if (!loaded) {
    error = failure;
    return nullptr;
  }
  return &table;
}

}  // namespace host
