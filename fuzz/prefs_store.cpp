// The preferences file lives on the player's device and can be cut short, damaged or edited by
// hand: whatever its bytes, opening it gives a working store (a damaged file moved aside), the
// game's record loads within range (level at least 1, money and play count at least 0), and what
// the game saves reads back.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "game/flow/master_data.h"
#include "host/engine.h"
#include "host/log.h"
#include "host/prefs_store.h"

namespace {

using game::MasterData;

std::filesystem::path dataDir() {
  static const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("sushi-fuzz-prefs-" + std::to_string(::getpid()));
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Error lines are counted rather than printed: one per damaged file or bad value would flood the run.
  static std::size_t errorLines = 0;
  host::Log::setCapture([](std::string_view) { ++errorLines; });
  const std::filesystem::path dir = dataDir();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    std::ofstream file(dir / host::PrefsStore::kFileName, std::ios::binary);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  host::EngineConfig config;
  config.dataDir = dir;
  MasterData::ResetToDefaults();
  {
    host::Engine engine(config);
    if (MasterData::DataCheck()) MasterData::DataLoad();
    if (MasterData::PlayerClass::level < 1 || MasterData::PlayerClass::money < 0 || MasterData::PlayerClass::playNum < 0)
      std::abort();
    MasterData::AddSaturating(MasterData::PlayerClass::money, 500);
    MasterData::DataSave();
  }
  const std::int32_t level = MasterData::PlayerClass::level;
  const std::int32_t money = MasterData::PlayerClass::money;
  {
    // The record the game itself wrote opens cleanly and loads as saved, wherever the damaged
    // file went.
    errorLines = 0;
    MasterData::ResetToDefaults();
    host::Engine engine(config);
    if (!MasterData::DataCheck()) std::abort();
    MasterData::DataLoad();
    if (errorLines != 0 || !engine.prefs().persistent() || MasterData::PlayerClass::level != level ||
        MasterData::PlayerClass::money != money)
      std::abort();
  }
  MasterData::ResetToDefaults();
  std::filesystem::remove_all(dir);
  return 0;
}
