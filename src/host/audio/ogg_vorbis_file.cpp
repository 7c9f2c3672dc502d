#include "host/audio/ogg_vorbis_file.h"

#include <algorithm>
#include <string_view>

namespace host {
namespace {

// An Ogg page: "OggS", version 0, header type, granule position (8), serial (4), page number (4),
// checksum (4), then the segment count and that many lacing values; the packets follow.
constexpr std::size_t kPageHeader = 27;
constexpr std::size_t kSegmentCountAt = 26;
constexpr std::uint8_t kBeginningOfStream = 0x02;
// The identification header: packet type 1, "vorbis", version (4), channels (1), rate (4), ...
constexpr std::size_t kIdentificationSize = 30;
constexpr std::string_view kIdentificationTag("\x01vorbis", 7);

bool startsWith(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view tag) {
  return at + tag.size() <= bytes.size() &&
         std::equal(tag.begin(), tag.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

}  // namespace

std::variant<OggVorbisFile, std::string> parseOggVorbis(std::span<const std::uint8_t> bytes) {
  if (!startsWith(bytes, 0, "OggS") || bytes.size() < kPageHeader || bytes[4] != 0)
    return std::string("not an Ogg file");
  if (!(bytes[5] & kBeginningOfStream)) return std::string("the first Ogg page does not begin a stream");
  const std::size_t packet = kPageHeader + bytes[kSegmentCountAt];
  if (packet > bytes.size() || bytes[kSegmentCountAt] == 0) return std::string("truncated Ogg page");
  // The identification header is alone on the first page, in one segment shorter than 255 bytes.
  if (!startsWith(bytes, packet, kIdentificationTag)) return std::string("not Ogg Vorbis");
  if (bytes.size() - packet < kIdentificationSize || bytes[kPageHeader] < kIdentificationSize)
    return std::string("truncated Vorbis identification header");
  const std::size_t at = packet + kIdentificationTag.size();
  const std::uint32_t version = bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                static_cast<std::uint32_t>(bytes[at + 3]) << 24;
  if (version != 0) return "unsupported Vorbis version " + std::to_string(version);
  OggVorbisFile file;
  file.channels = bytes[at + 4];
  file.sampleRate = static_cast<int>(bytes[at + 5] | bytes[at + 6] << 8 | bytes[at + 7] << 16 |
                                     static_cast<std::uint32_t>(bytes[at + 8]) << 24);
  if (file.channels != 1 && file.channels != 2) return "unsupported channel count " + std::to_string(file.channels);
  if (file.sampleRate < 8000 || file.sampleRate > 48000)
    return "unsupported sample rate " + std::to_string(file.sampleRate) + " Hz";
  return file;
}

}  // namespace host
