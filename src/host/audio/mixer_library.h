#pragma once
// The SDL_mixer functions the mixer backend calls, reached through a table. On the desktop the
// library is loaded the first time a sound device opens, on the thread that opens it: none of it
// is on the first frame's path. `make build` makes its own copy with only the decoders the game
// plays (scripts/build-sdl-mixer); Debian's brings fourteen more libraries of other decoders with it
// (a few MiB and milliseconds of the sound thread). The browser build links it and fills the table
// with the linked functions.

#include <string>

#include <SDL_mixer.h>

namespace host {

struct MixerLibrary {
  decltype(&Mix_OpenAudio) openAudio;
  decltype(&Mix_AllocateChannels) allocateChannels;
  decltype(&Mix_LoadWAV_RW) loadWav;
  decltype(&Mix_LoadMUSType_RW) loadMusic;
  decltype(&Mix_FreeChunk) freeChunk;
  decltype(&Mix_FreeMusic) freeMusic;
  decltype(&Mix_PlayChannelTimed) playChannelTimed;
  decltype(&Mix_HaltChannel) haltChannel;
  decltype(&Mix_FadeInMusic) fadeInMusic;
  decltype(&Mix_FadeOutMusic) fadeOutMusic;
  decltype(&Mix_HaltMusic) haltMusic;
  decltype(&Mix_PauseMusic) pauseMusic;
  decltype(&Mix_ResumeMusic) resumeMusic;
  decltype(&Mix_PausedMusic) pausedMusic;
  decltype(&Mix_PlayingMusic) playingMusic;
  decltype(&Mix_FadingMusic) fadingMusic;
};

// The table, loaded once for the process; null, with the reason in `error` (the library or one of
// its functions is missing), when it cannot be loaded. Safe to call from any thread.
const MixerLibrary* mixerLibrary(std::string& error);

}  // namespace host
