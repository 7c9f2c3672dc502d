// The committed sounds under assets/Sound: current with their script, in the format the mixer is
// opened for, and free of what a listener would hear as a fault (clipping, an offset, clicks).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <variant>

#include "host/audio/wav_file.h"
#include "host/resources.h"
#include "host/regular_file.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFullScale = 32768;

struct Samples {
  std::string bytes;
  host::WavFile wav;
};

Samples load(const std::string& name) {
  Samples s;
  s.bytes = host::readRegularFile(host::defaultAssetRoot() / "Sound" / (name + ".wav"), host::kMaxSoundFileBytes);
  const auto parsed = host::parseWav({reinterpret_cast<const std::uint8_t*>(s.bytes.data()), s.bytes.size()});
  if (const auto* reason = std::get_if<std::string>(&parsed)) {
    ADD_FAILURE() << name << ": " << *reason;
  } else {
    s.wav = std::get<host::WavFile>(parsed);
  }
  return s;
}

TEST(SoundFiles, AreCurrentWithTheirScript) {
  const std::string command = "python3 " SUSHI_SOURCE_DIR "/scripts/generate-sounds --check";
  EXPECT_EQ(std::system(command.c_str()), 0) << "run scripts/generate-sounds and commit what it writes";
}

TEST(SoundFiles, PlayCleanlyAndFitTheBudget) {
  std::uintmax_t total = 0;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(host::defaultAssetRoot() / "Sound")) {
    total += entry.file_size();
    names.push_back(entry.path().stem().string());
  }
  // Two loops of some 14 s and the effects at 44.1 kHz; the browser build converts them to a
  // compressed format of its own, so this bounds the repository and the desktop package.
  EXPECT_LT(total, 3'500'000u);
  EXPECT_GE(names.size(), 17u);

  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const Samples s = load(name);
    const host::WavFile& w = s.wav;
    ASSERT_EQ(w.channels, 1);
    ASSERT_EQ(w.bitsPerSample, 16);
    EXPECT_EQ(w.sampleRate, 44100);
    const std::size_t n = w.frames();
    ASSERT_GT(n, 100u);
    double sum = 0, peak = 0;
    std::vector<int> steps;
    for (std::size_t i = 0; i < n; ++i) {
      sum += w.sample16(i);
      peak = std::max(peak, std::abs(static_cast<double>(w.sample16(i))));
      if (i + 1 < n) steps.push_back(std::abs(w.sample16(i + 1) - w.sample16(i)));
    }
    EXPECT_LE(peak / kFullScale, 0.9) << "headroom for the mixer, no clipped samples";
    EXPECT_LT(std::abs(sum / static_cast<double>(n)) / kFullScale, 0.001) << "a DC offset";
    const int first = w.sample16(0), last = w.sample16(n - 1);
    if (name.ends_with("Music")) {
      // Looped, the last sample runs into the first: that step must be as smooth as the music's own.
      std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 999 / 1000), steps.end());
      EXPECT_LE(std::abs(first - last), steps[steps.size() * 999 / 1000]) << "a click at the loop boundary";
      const double seconds = static_cast<double>(n) / w.sampleRate;
      EXPECT_GE(seconds, 8.0);
      EXPECT_LE(seconds, 16.0);
    } else {
      // An effect starts and ends at silence, or it clicks on and off.
      EXPECT_LT(std::abs(first) / kFullScale, 0.01);
      EXPECT_LT(std::abs(last) / kFullScale, 0.01);
    }
  }
}

}  // namespace
