#include "host/audio/wav_file.h"

#include <optional>

namespace host {
namespace {

std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t u16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
bool tagAt(std::span<const std::uint8_t> b, std::size_t at, const char (&tag)[5]) {
  for (std::size_t i = 0; i < 4; ++i)
    if (b[at + i] != static_cast<std::uint8_t>(tag[i])) return false;
  return true;
}

constexpr std::uint16_t kPcm = 1;
constexpr std::size_t kRiffHeader = 12, kChunkHeader = 8, kPcmFormatSize = 16;

}  // namespace

std::variant<WavFile, std::string> parseWav(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kRiffHeader || !tagAt(bytes, 0, "RIFF") || !tagAt(bytes, 8, "WAVE"))
    return std::string("not a RIFF WAVE file");
  std::optional<WavFile> format;
  // Chunks are word-aligned: an odd-sized chunk is followed by a pad byte.
  for (std::size_t at = kRiffHeader; at + kChunkHeader <= bytes.size();) {
    const std::uint32_t size = u32(bytes, at + 4);
    const std::size_t body = at + kChunkHeader;
    const bool fits = size <= bytes.size() - body;
    if (tagAt(bytes, at, "fmt ")) {
      if (!fits || size < kPcmFormatSize) return std::string("truncated fmt chunk");
      WavFile f;
      f.channels = u16(bytes, body + 2);
      f.sampleRate = static_cast<int>(u32(bytes, body + 4));
      f.bitsPerSample = u16(bytes, body + 14);
      if (u16(bytes, body) != kPcm) return std::string("not uncompressed PCM (format " + std::to_string(u16(bytes, body)) + ")");
      if (f.channels != 1 && f.channels != 2) return "unsupported channel count " + std::to_string(f.channels);
      if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return "unsupported sample size " + std::to_string(f.bitsPerSample) + " bits";
      if (f.sampleRate < 8000 || f.sampleRate > 48000) return "unsupported sample rate " + std::to_string(f.sampleRate) + " Hz";
      if (u16(bytes, body + 12) != f.channels * f.bitsPerSample / 8) return std::string("inconsistent block size");
      format = f;
    } else if (tagAt(bytes, at, "data")) {
      if (!format) return std::string("data chunk before the fmt chunk");
      if (!fits) return std::string("truncated data chunk");
      const std::size_t frameBytes = static_cast<std::size_t>(format->channels * format->bitsPerSample / 8);
      if (size == 0 || size % frameBytes != 0) return std::string("data chunk of no whole sample frames");
      format->data = bytes.subspan(body, size);
      return *format;
    }
    if (!fits) break;
    at = body + size + (size & 1);
  }
  return std::string(format ? "no data chunk" : "no fmt chunk");
}

}  // namespace host
