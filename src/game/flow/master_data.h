#pragma once
// Everything the game knows before play begins: tuning values, the sushi table, the player's
// option and progress, and the moves of option and progress to and from the preferences store.
// All static: read and changed in place by the flow, the play code and the developer settings.
//
// The tuning values are designer data: the scene's MasterData component carries them as fields
// ("MasterData.laneSpeed", so `--set` reaches them) and makes them the run's `Setting` as it is
// created. Until a scene with one is loaded, `Setting` holds the defaults below.

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/component.h"

namespace game {

class MasterData final : public host::Component {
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

  // Tuning values of play. Speeds and rates are above 0 (the belt's cycle lasts 1 / laneSpeed s);
  // the gauge's speeds and the tension rate are at least 0.
  struct SettingClass {
    std::int32_t stageNum = 1;      // stage templates Stage/Stage1 .. StageN; later levels draw one at random
    float makeSpeed = 30;           // radians per second when turning, units per second when moving
    float laneSpeed = 5;            // units per second; one lane cycle lasts 1 / laneSpeed s
    float tentionUpSpeed = 0.4f;    // gauge fill per second while dragging
    float tentionDownSpeed = 0.04f;  // gauge drain per second otherwise
    float tentionRate = 0.5f;       // extra making speed per tension level above 1
    std::int32_t maxNum = 100;      // the required count per stage approaches this
    // Tension gauge colour per level (HTML colour texts); its length is the top tension level.
    std::vector<std::string> gageColorCode = {"#d9e021", "#fcee21", "#fec240", "#f7931e", "#ed1c24"};
  };
  // The run's tuning values: the last created MasterData component's fields.
  static SettingClass Setting;

  enum class SushiIndex : std::int32_t { Roll = 0, Egg = 1, Mackerel = 2, Shrimp = 3, Gunkan = 4, Tuna = 5 };
  static constexpr std::int32_t kSushiKinds = 6;
  static const char* SushiIndexName(SushiIndex index);

  struct SushiClass {
    std::string name;
    std::int32_t price = 0;
  };
  static const std::map<SushiIndex, SushiClass> SushiDic;

  // True when a saved record exists ("vibration" and "startDateTime" are both stored).
  static bool DataCheck();
  // Replaces option and progress in memory by the stored ones. A stored level that is not a whole
  // number of at least 1 loads as 1, a money or play count that is not one of at least 0 as 0, each
  // with an error line naming the key and the value: a record edited by hand never locks the game
  // out, and the rest of it still loads.
  static void DataLoad();
  // Writes option and progress and makes them durable.
  static void DataSave();

  // "yyyy/MM/dd HH:mm:ss" of a UTC time, and back; false when the text is not such a date.
  static std::string FormatDateTime(std::chrono::sys_seconds time);
  static bool ParseDateTime(const std::string& text, std::chrono::sys_seconds& out);

  // counter += amount (amount >= 0), stopping at the largest value the stored form (a 32-bit
  // integer) holds instead of overflowing.
  static void AddSaturating(std::int32_t& counter, std::int32_t amount);

  // Back to the built-in defaults of a first launch and the default tuning (tests; a new run
  // starts this way anyway).
  static void ResetToDefaults();

  std::string_view typeName() const override { return "MasterData"; }
  void describeFields(host::FieldVisitor& v) override;
  // Makes this component's fields the run's Setting; a stage template that stageNum names and
  // the assets lack is a SceneDataError here, not at the level that would first draw it.
  void onCreate() override;

 private:
  SettingClass fields_;
};

}  // namespace game
