#include "keyword_tool.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "game/localize/keyword_table.h"
#include "game/localize/localize_setting.h"
#include "host/engine.h"
#include "host/regular_file.h"
#include "session.h"

namespace app {
namespace {

std::string quotedList(const std::vector<std::string>& keys) {
  std::string text;
  for (const std::string& key : keys) text += (text.empty() ? "\"" : ", \"") + key + "\"";
  return text;
}

void printReport(const std::filesystem::path& file, const game::LocalizeSetting::ImportReport& report) {
  std::printf("%s: %zu rows, %zu converters\n", file.string().c_str(), report.rowCount, report.converterCount);
  std::printf("keys without a row (%zu)%s%s\n", report.missingKeys.size(), report.missingKeys.empty() ? "" : ": ",
              quotedList(report.missingKeys).c_str());
  std::printf("rows no converter uses (%zu)%s%s\n", report.unusedKeys.size(), report.unusedKeys.empty() ? "" : ": ",
              quotedList(report.unusedKeys).c_str());
  std::fflush(stdout);
}

}  // namespace

bool keywordToolRequested(const RunOptions& options) {
  return !options.exportKeywords.empty() || !options.importKeywords.empty();
}

void loadAllTemplates(host::Engine& engine) {
  const std::filesystem::path& root = engine.resources().root();
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    const std::filesystem::path relative = entry.path().lexically_relative(root);
    const std::string top = relative.begin()->string();
    if (top == "Scenes" || top == "Text") continue;
    paths.push_back(relative.parent_path().empty() ? relative.stem().string()
                                                   : (relative.parent_path() / relative.stem()).generic_string());
  }
  std::sort(paths.begin(), paths.end());
  for (const std::string& path : paths) engine.resources().loadTemplate(path);
}

int runKeywordTool(RunOptions options) {
  const bool exporting = !options.exportKeywords.empty();
  const std::filesystem::path file = exporting ? options.exportKeywords : options.importKeywords;
  options.engine.mode = host::RunMode::Headless;
  options.engine.dataDir.clear();
  options.frames = 0;
  try {
    Session session(std::move(options));
    loadAllTemplates(session.engine());
    if (exporting) {
      game::LocalizeSetting::ExportText(file);
      std::printf("%s: keyword template written\n", file.string().c_str());
      std::fflush(stdout);
    } else {
      printReport(file, game::LocalizeSetting::ImportText(file));
    }
  } catch (const game::KeywordTable::DuplicateKeyError& e) {
    std::fprintf(stderr, "sushi: %s\n", e.what());
    return 1;
  } catch (const std::filesystem::filesystem_error& e) {
    std::fprintf(stderr, "sushi: %s\n", e.what());
    return 2;
  } catch (const host::FileReadError& e) {
    std::fprintf(stderr, "sushi: %s\n", e.what());
    return 2;
  }
  return 0;
}

}  // namespace app
