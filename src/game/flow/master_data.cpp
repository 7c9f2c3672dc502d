#include "game/flow/master_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "host/engine.h"
#include "host/field_visitor.h"
#include "host/color_parse.h"
#include "host/log.h"
#include "host/prefs_store.h"

namespace game {
namespace {

std::chrono::sys_seconds nowUtc() { return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()); }

host::PrefsStore& store() { return host::Engine::current().prefs(); }

// The keys of the saved record; a record exists when any of them is stored.
constexpr const char* kRecordKeys[] = {"vibration", "level", "money", "playNum", "startDateTime"};

// A record that lacks a row (a save cut short by an older version, a hand edit) loads the rest and
// keeps the default for that one, saying so.
bool reportIfMissing(const host::PrefsStore& s, const std::string& key, const std::string& usedInstead) {
  if (s.hasKey(key)) return false;
  host::Log::error("saved record has no \"" + key + "\"; using " + usedInstead + " instead");
  return true;
}

std::int32_t loadCounter(const host::PrefsStore& s, const std::string& key, std::int32_t least) {
  if (reportIfMissing(s, key, std::to_string(least))) return least;
  if (const std::optional<std::int32_t> stored = s.findInt(key); stored && *stored >= least) return *stored;
  host::Log::error("saved " + key + " is " + s.describe(key) + ", not a whole number of at least " +
                   std::to_string(least) + "; using " + std::to_string(least) + " instead");
  return least;
}

}  // namespace

thread_local MasterData::SettingClass MasterData::Setting;

const std::map<MasterData::SushiIndex, MasterData::SushiClass> MasterData::SushiDic = {
    {SushiIndex::Roll, {"巻き寿司", 100}},  {SushiIndex::Egg, {"玉子", 120}},   {SushiIndex::Mackerel, {"サバ", 150}},
    {SushiIndex::Shrimp, {"海老", 200}},    {SushiIndex::Gunkan, {"軍艦", 300}}, {SushiIndex::Tuna, {"マグロ", 500}}};

const char* MasterData::SushiIndexName(SushiIndex index) {
  static const char* const kNames[] = {"Roll", "Egg", "Mackerel", "Shrimp", "Gunkan", "Tuna"};
  const auto i = static_cast<std::int32_t>(index);
  return i >= 0 && i < kSushiKinds ? kNames[i] : nullptr;
}

std::string MasterData::FormatDateTime(std::chrono::sys_seconds time) {
  const auto day = std::chrono::floor<std::chrono::days>(time);
  const std::chrono::year_month_day ymd{day};
  const std::chrono::hh_mm_ss hms{time - day};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d/%02u/%02u %02d:%02d:%02d", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), static_cast<int>(hms.hours().count()),
                static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count()));
  return buf;
}

bool MasterData::ParseDateTime(const std::string& text, std::chrono::sys_seconds& out) {
  int y, mo, d, h, mi, s;
  char tail;
  if (text.size() != 19 || std::sscanf(text.c_str(), "%4d/%2d/%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6)
    return false;
  if (text[4] != '/' || text[7] != '/' || text[10] != ' ' || text[13] != ':' || text[16] != ':') return false;
  const std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(mo)},
                                        std::chrono::day{static_cast<unsigned>(d)}};
  if (!ymd.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return false;
  out = std::chrono::sys_days{ymd} + std::chrono::hours{h} + std::chrono::minutes{mi} + std::chrono::seconds{s};
  return true;
}

bool MasterData::DataCheck() {
  host::Log::write("DataCheck");
  for (const char* key : kRecordKeys)
    if (store().hasKey(key)) return true;
  return false;
}

void MasterData::DataLoad() {
  host::Log::write("DataLoad");
  host::PrefsStore& s = store();
  ConfigClass::vibration = reportIfMissing(s, "vibration", "on") || s.getInt("vibration") == 1;
  // A record saved before the sound option existed has no "sound": sound stays on.
  ConfigClass::sound = !s.hasKey("sound") || s.getInt("sound") == 1;
  PlayerClass::level = loadCounter(s, "level", 1);
  PlayerClass::money = loadCounter(s, "money", 0);
  PlayerClass::playNum = loadCounter(s, "playNum", 0);
  // A record saved before the hint existed has no "holdLearned": the hint shows until earned.
  PlayerClass::holdLearned = s.hasKey("holdLearned") && s.getInt("holdLearned") == 1;
  const std::chrono::sys_seconds now = nowUtc();
  if (reportIfMissing(s, "startDateTime", FormatDateTime(now) + " UTC")) {
    PlayerClass::startDateTime = now;
  } else if (!ParseDateTime(s.getString("startDateTime", ""), PlayerClass::startDateTime)) {
    // Only this game writes the record, so a bad date means a damaged value: start the clock anew.
    PlayerClass::startDateTime = now;
    host::Log::error("saved startDateTime " + s.describe("startDateTime") +
                     " is not a date (yyyy/MM/dd HH:mm:ss); using " + FormatDateTime(now) + " UTC instead");
  }
}

void MasterData::DataSave() {
  host::Log::write("DataSave");
  host::PrefsStore& s = store();
  s.setInt("vibration", ConfigClass::vibration ? 1 : 0);
  s.setInt("sound", ConfigClass::sound ? 1 : 0);
  s.setInt("level", PlayerClass::level);
  s.setInt("money", PlayerClass::money);
  s.setInt("playNum", PlayerClass::playNum);
  s.setInt("holdLearned", PlayerClass::holdLearned ? 1 : 0);
  s.setString("startDateTime", FormatDateTime(PlayerClass::startDateTime));
  s.save();
}

void MasterData::AddSaturating(std::int32_t& counter, std::int32_t amount) {
  counter = counter > std::numeric_limits<std::int32_t>::max() - amount ? std::numeric_limits<std::int32_t>::max()
                                                                          : counter + amount;
}

void MasterData::ResetToDefaults() {
  ConfigClass::vibration = true;
  ConfigClass::sound = true;
  PlayerClass::level = 1;
  PlayerClass::money = 0;
  PlayerClass::playNum = 0;
  PlayerClass::holdLearned = false;
  PlayerClass::startDateTime = nowUtc();
  Setting = SettingClass{};
}

void MasterData::describeFields(host::FieldVisitor& v) {
  SettingClass& s = fields_;
  v.field("stageNum", s.stageNum);
  if (s.stageNum < 1) v.invalid("stageNum", "a stage count of at least 1");
  const auto rate = [&v](std::string_view name, float& value, bool zeroAllowed) {
    v.field(name, value);
    if (!std::isfinite(value) || value < 0 || (value == 0 && !zeroAllowed))
      v.invalid(name, zeroAllowed ? "a finite number of at least 0" : "a finite number above 0");
  };
  rate("makeSpeed", s.makeSpeed, false);
  rate("laneSpeed", s.laneSpeed, false);
  rate("tentionUpSpeed", s.tentionUpSpeed, true);
  rate("tentionDownSpeed", s.tentionDownSpeed, true);
  rate("tentionRate", s.tentionRate, true);
  v.field("maxNum", s.maxNum);
  if (s.maxNum < 1) v.invalid("maxNum", "a required count of at least 1");
  v.field("gageColorCode", s.gageColorCode);
  const bool colours = !s.gageColorCode.empty() &&
                       std::all_of(s.gageColorCode.begin(), s.gageColorCode.end(),
                                   [](const std::string& c) { return host::parseHtmlColor(c).has_value(); });
  if (!colours) v.invalid("gageColorCode", "one or more HTML colour texts such as #d9e021");
}

void MasterData::onCreate() {
  host::Resources& resources = host::Engine::current().resources();
  // Every stage is checked now, so that a broken one fails at the start and not when its level
  // comes; each is parsed again when played.
  for (std::int32_t stage = 1; stage <= fields_.stageNum; ++stage)
    resources.checkTemplate("Stage/Stage" + std::to_string(stage), "MasterData.stageNum");
  Setting = fields_;
}

}  // namespace game
