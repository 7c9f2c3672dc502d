#include "platform/desktop_attribution.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "host/log.h"

namespace platform {
namespace {

// ISO 8601 in UTC with milliseconds: "2025-01-31T09:05:00.250Z".
std::string utcNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  char full[40];
  std::snprintf(full, sizeof full, "%.*s.%03dZ", static_cast<int>(n), text, static_cast<int>(millis));
  return full;
}

}  // namespace

void DesktopAttribution::sendEvent(const std::string& name, const EventPayload& payload) {
  if (dataDir_.empty()) return;
  nlohmann::ordered_json line;
  line["event"] = name;
  line["payload"] = nlohmann::ordered_json::object();
  for (const auto& [key, value] : payload) line["payload"][key] = value;
  line["time"] = utcNow();

  std::error_code ec;
  std::filesystem::create_directories(dataDir_, ec);
  const std::filesystem::path file = dataDir_ / kFileName;
  std::ofstream out(file, std::ios::app | std::ios::binary);
  out << line.dump() << '\n';
  if (!out) host::Log::error("analytics: cannot append to \"" + file.string() + "\"");
}

}  // namespace platform
