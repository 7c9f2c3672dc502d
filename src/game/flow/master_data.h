#pragma once
// Everything the game knows before play begins: tuning values, the sushi table, the player's
// option and progress, and the moves of option and progress to and from the preferences store.
// All static: read and changed in place by the flow, the play code and the developer settings.

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace game {

class MasterData {
 public:
  // The player's options; saved.
  struct ConfigClass {
    static inline bool vibration = true;
    static inline bool sound = true;
  };

  // The player's progress; saved. The counters only grow, through AddSaturating.
  struct PlayerClass {
    static inline std::int32_t level = 1;
    static inline std::int32_t money = 0;
    static inline std::int32_t playNum = 0;
    // When the record was first made: the UTC time of the first launch, to the second.
    static inline std::chrono::sys_seconds startDateTime =
        std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  };

  // Tuning values of play, fixed for the run.
  struct SettingClass {
    static constexpr std::int32_t stageNum = 1;
    static constexpr float makeSpeed = 30;         // radians per second when turning, units per second when moving
    static constexpr float laneSpeed = 5;          // units per second; one lane cycle lasts 1 / laneSpeed s
    static constexpr float tentionUpSpeed = 0.4f;  // gauge fill per second while dragging
    static constexpr float tentionDownSpeed = 0.04f;
    static constexpr float tentionRate = 0.5f;     // extra making speed per tension level above 1
    static constexpr std::int32_t maxNum = 100;    // the required count per stage approaches this
    // Tension gauge colour per level; its length is the top tension level.
    static inline const std::vector<std::string> gageColorCode = {"#d9e021", "#fcee21", "#fec240", "#f7931e",
                                                                  "#ed1c24"};
  };

  enum class SushiIndex : std::int32_t { Roll = 0, Egg = 1, Mackerel = 2, Shrimp = 3, Gunkan = 4, Tuna = 5 };
  static constexpr std::int32_t kSushiKinds = 6;
  static const char* SushiIndexName(SushiIndex index);

  struct SushiClass {
    std::string name;
    std::int32_t price = 0;
  };
  static const std::map<SushiIndex, SushiClass> SushiDic;

  // True when a saved record exists: any of its keys is stored. (Asking for all of them would take
  // a record with one row missing for none and let the first save wipe the rest.)
  static bool DataCheck();
  // Replaces option and progress in memory by the stored ones. A missing key keeps its first-run
  // default (vibration on, level 1, money and play count 0, start time now) with an error line
  // naming the key. A stored level that is not a whole number of at least 1 loads as 1, a money or
  // play count that is not one of at least 0 as 0, each with an error line naming the key and the
  // value: a record edited by hand never locks the game out, and the rest of it still loads.
  static void DataLoad();
  // Writes option and progress and makes them durable.
  static void DataSave();

  // "yyyy/MM/dd HH:mm:ss" of a UTC time, and back; false when the text is not such a date.
  static std::string FormatDateTime(std::chrono::sys_seconds time);
  static bool ParseDateTime(const std::string& text, std::chrono::sys_seconds& out);

  // counter += amount (amount >= 0), stopping at the largest value the stored form (a 32-bit
  // integer) holds instead of overflowing.
  static void AddSaturating(std::int32_t& counter, std::int32_t amount);

  // Back to the built-in defaults of a first launch (tests; a new run starts this way anyway).
  static void ResetToDefaults();
};

}  // namespace game
