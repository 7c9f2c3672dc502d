#pragma once
// The checks an Ogg Vorbis sound file passes before any backend sees it: its first Ogg page holds
// a whole Vorbis identification header of mono or stereo sound at 8 to 48 kHz, the same formats
// the WAV check accepts. These are the files the browser build encodes from the WAVs; the packets
// after the first are the decoder's to judge.

#include <cstdint>
#include <span>
#include <string>
#include <variant>

namespace host {

struct OggVorbisFile {
  int channels = 0;
  int sampleRate = 0;  // frames per second
};

// The file's format, or what is wrong with it ("not an Ogg file", "not Ogg Vorbis", ...).
std::variant<OggVorbisFile, std::string> parseOggVorbis(std::span<const std::uint8_t> bytes);

}  // namespace host
