// The preferences file lives on the player's device and can be cut short or damaged: whatever its
// bytes, opening it gives a working store (the damaged file moved aside), and values written after
// that read back.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "host/log.h"
#include "host/prefs_store.h"

namespace {

std::filesystem::path dataDir() {
  static const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("sushi-fuzz-prefs-" + std::to_string(::getpid()));
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Error lines are counted rather than printed: one per damaged file would flood the run.
  static std::size_t errorLines = 0;
  host::Log::setCapture([](std::string_view) { ++errorLines; });
  const std::filesystem::path dir = dataDir();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    std::ofstream file(dir / host::PrefsStore::kFileName, std::ios::binary);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  {
    host::PrefsStore store(dir);
    (void)store.getInt("BestScore");
    (void)store.getString("Language", "");
    store.setInt("BestScore", 42);
    store.setString("Language", "EN");
    store.save();
    if (store.getInt("BestScore") != 42 || store.getString("Language", "") != "EN") std::abort();
  }
  {
    // The file the store itself wrote opens cleanly and holds what was saved, wherever the damaged
    // file went.
    errorLines = 0;
    host::PrefsStore reopened(dir);
    if (errorLines != 0 || !reopened.persistent() || reopened.getInt("BestScore") != 42) std::abort();
  }
  std::filesystem::remove_all(dir);
  return 0;
}
