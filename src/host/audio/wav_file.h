#pragma once
// The checks a sound file passes before any backend sees it: a RIFF WAVE file of uncompressed
// 8- or 16-bit PCM, mono or stereo, 8 to 48 kHz, with its whole data chunk present. These are the
// files the sound script writes and every mixer decodes without a codec library.

#include <cstdint>
#include <span>
#include <string>
#include <variant>

namespace host {

struct WavFile {
  int channels = 0;
  int sampleRate = 0;     // frames per second
  int bitsPerSample = 0;  // 8 (unsigned) or 16 (signed, little-endian)
  std::span<const std::uint8_t> data;  // the interleaved samples, a view into the parsed bytes

  std::size_t frames() const { return data.size() / static_cast<std::size_t>(channels * bitsPerSample / 8); }
  // Sample `i` of a 16-bit file as a signed value.
  std::int16_t sample16(std::size_t i) const {
    return static_cast<std::int16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  }
};

// The file's format and samples, or what is wrong with it ("not a RIFF WAVE file", "truncated
// data chunk", ...). The result views `bytes`, which must outlive it.
std::variant<WavFile, std::string> parseWav(std::span<const std::uint8_t> bytes);

}  // namespace host
