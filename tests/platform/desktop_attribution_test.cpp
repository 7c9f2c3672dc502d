// Desktop analytics: one JSON line per event in the data folder, nothing else written.

#include "platform/desktop_attribution.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "test_support.h"

namespace {

std::vector<std::string> readLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(DesktopAttribution, AppendsOneJsonLinePerEventWithPayloadInOrderAndUtcTime) {
  test::TempDir data;
  const auto folder = data.path() / "new-folder";
  {
    platform::DesktopAttribution sdk(folder);
    sdk.setDeveloperKey("secret-dev-key");
    sdk.initialize("secret-dev-key", platform::AttributionAnalytics::kCallbackReceiver);
    sdk.sendEvent("clear", {{"level", "3"}, {"score", "12"}, {"play_time", "45.5"}});
  }
  platform::DesktopAttribution later(folder);
  later.sendEvent("purchase", {{"id", "gem"}, {"currency", "JPY"}, {"revenue", "120"}, {"quantity", "1"}});

  const auto lines = readLines(folder / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  const auto first = nlohmann::ordered_json::parse(lines[0]);
  EXPECT_EQ(first["event"], "clear");
  EXPECT_EQ(first["payload"].dump(), R"({"level":"3","score":"12","play_time":"45.5"})");
  EXPECT_TRUE(std::regex_match(first["time"].get<std::string>(),
                               std::regex(R"(20\d\d-[01]\d-[0-3]\dT[0-2]\d:[0-5]\d:[0-6]\d\.\d{3}Z)")))
      << first["time"];
  EXPECT_EQ(nlohmann::ordered_json::parse(lines[1])["event"], "purchase");
  for (const auto& line : lines) EXPECT_EQ(line.find("secret-dev-key"), std::string::npos);
}

TEST(DesktopAttribution, RunsWithoutADataFolderWriteNothing) {
  test::TempDir cwd;
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(cwd.path());
  platform::DesktopAttribution({}).sendEvent("clear", {{"level", "1"}});
  std::filesystem::current_path(before);
  EXPECT_TRUE(std::filesystem::is_empty(cwd.path()));
}

}  // namespace
