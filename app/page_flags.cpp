#include "page_flags.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "command_line.h"

namespace app {
namespace {

constexpr std::array<std::string_view, 10> kPageFlags = {"--log",  "--log-frames", "--seed", "--autoplay",
                                                         "--skill", "--mute", "--frames", "--dt",
                                                         "--system-language", "--set"};
// Scene fields a --set from the address may not reach: they erase or rewrite the saved record.
constexpr std::array<std::string_view, 1> kRecordFields = {"GameSetting.Test.cleanData"};

std::string pageFlagList() {
  std::string list;
  for (std::string_view name : kPageFlags) list += (list.empty() ? "" : ", ") + std::string(name);
  return list;
}

bool touchesRecord(const std::string& assignment) {
  const std::string_view field = std::string_view(assignment).substr(0, assignment.find('='));
  return std::find(kRecordFields.begin(), kRecordFields.end(), field) != kRecordFields.end();
}

}  // namespace

void checkPageFlags(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const auto flag =
        std::find_if(flagTable().begin(), flagTable().end(), [&](const Flag& f) { return f.name == args[i]; });
    if (flag == flagTable().end()) return;
    if (flag->name == "--data-dir")
      throw CommandLineError("?args=: --data-dir is not taken from the page's address: it could change or erase "
                             "the saved progress");
    if (std::find(kPageFlags.begin(), kPageFlags.end(), flag->name) == kPageFlags.end())
      throw CommandLineError("?args=: " + args[i] + " is not one of the flags the page takes (" + pageFlagList() + ")");
    if (flag->argument.empty() || i + 1 >= args.size()) continue;
    const std::string& value = args[++i];
    if (flag->name == "--set" && touchesRecord(value))
      throw CommandLineError("?args=: --set " + value.substr(0, value.find('=')) +
                             " is not taken from the page's address: it erases the saved progress");
  }
}

}  // namespace app
