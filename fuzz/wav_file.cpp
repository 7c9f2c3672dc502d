// Sound files from the asset folder: parsing never reads outside the bytes, and an accepted file's
// samples lie inside them in whole frames.
#include <cstdint>
#include <cstdlib>
#include <variant>

#include "host/audio/wav_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parsed = host::parseWav({data, size});
  const auto* wav = std::get_if<host::WavFile>(&parsed);
  if (!wav) return 0;
  const std::size_t frameBytes = static_cast<std::size_t>(wav->channels * wav->bitsPerSample / 8);
  if (wav->data.empty() || wav->data.data() < data || wav->data.data() + wav->data.size() > data + size ||
      wav->frames() * frameBytes != wav->data.size())
    std::abort();
  // Every sample byte is read, so that a view reaching past the input shows as an overflow.
  volatile std::uint8_t sink = 0;
  for (const std::uint8_t b : wav->data) sink = sink ^ b;
  return 0;
}
