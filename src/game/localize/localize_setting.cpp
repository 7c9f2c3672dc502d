#include "game/localize/localize_setting.h"

#include <cerrno>
#include <fstream>
#include <map>
#include <set>
#include <system_error>

#include "game/localize/keyword_table.h"
#include "game/localize/text_converter.h"
#include "game/motion/node_queries.h"
#include "host/engine.h"
#include "host/field_visitor.h"
#include "host/log.h"
#include "host/regular_file.h"
#include "host/ui/text_face.h"

namespace game {
namespace {

using LanguageIndex = LocalizeSetting::LanguageIndex;

// Every converter of every node the host holds, in the host's order (one per node).
std::vector<TextConverter*> allConverters() {
  std::vector<TextConverter*> converters;
  for (host::Node* node : SystemFunc::GetAllObjects())
    if (auto* converter = node->getComponent<TextConverter>()) converters.push_back(converter);
  return converters;
}

// What the system said about the last failed open, read or write.
std::error_code lastSystemError() {
  return errno ? std::error_code(errno, std::generic_category()) : std::make_error_code(std::errc::io_error);
}

std::string fileText(const std::filesystem::path& path) {
  try {
    return host::readRegularFile(path, host::kMaxTextFileBytes);
  } catch (const host::FileReadError& e) {
    throw host::FileReadError(e.kind(), "cannot read the keyword file \"" + path.string() + "\": " + e.what());
  }
}

}  // namespace

const std::map<LanguageIndex, LocalizeSetting::LanguageClass> LocalizeSetting::LanguageDic = {
    {LanguageIndex::JP, {LanguageIndex::JP, "日本語", "Japanese"}},
    {LanguageIndex::EN, {LanguageIndex::EN, "English", "English"}},
    {LanguageIndex::KO, {LanguageIndex::KO, "한국어", "Korean"}},
    {LanguageIndex::ZH_CN, {LanguageIndex::ZH_CN, "简体字", "ChineseSimplified"}},
    {LanguageIndex::ZH_TW, {LanguageIndex::ZH_TW, "繁體字", "ChineseTraditional"}},
    {LanguageIndex::ES, {LanguageIndex::ES, "Español", "Spanish"}},
    {LanguageIndex::PT, {LanguageIndex::PT, "Português", "Portuguese"}},
};

const char* LocalizeSetting::LanguageIndexName(LanguageIndex index) {
  static const char* const kNames[kLanguageCount] = {"JP", "EN", "KO", "ZH_CN", "ZH_TW", "ES", "PT"};
  const auto i = static_cast<std::int32_t>(index);
  return i >= 0 && i < kLanguageCount ? kNames[i] : nullptr;
}

void LocalizeSetting::describeFields(host::FieldVisitor& v) {
  v.enumField("localizeType", localizeType, {"Auto", "Manual"});
  v.enumField("languageIndex", languageIndex, {"JP", "EN", "KO", "ZH_CN", "ZH_TW", "ES", "PT"});
  v.field("keywordTextAsset", keywordTextAsset);
}

void LocalizeSetting::onCreate() {
  if (!RegisterOrDestroy()) return;
  if (localizeType == LocalizeType::Auto) {
    const std::string& system = host::Engine::current().app().systemLanguage();
    languageIndex = LanguageIndex::EN;
    for (std::int32_t n = 0; n < kLanguageCount; ++n)
      if (LanguageDic.at(static_cast<LanguageIndex>(n)).systemLanguage == system)
        languageIndex = static_cast<LanguageIndex>(n);
  }
  // Han characters take a different shape in each CJK language: draw with the chosen language's
  // face, not the system's (a Manual Korean game on a Japanese phone shows Korean glyphs).
  if (auto it = LanguageDic.find(languageIndex); it != LanguageDic.end())
    host::setTextLanguage(host::textFaceForLanguage(it->second.systemLanguage));
}

const std::optional<std::string>& LocalizeSetting::keywordText() {
  if (keywordTextLoaded_ && loadedPath_ == keywordTextAsset) return keywordText_;
  keywordTextLoaded_ = true;
  loadedPath_ = keywordTextAsset;
  keywordText_.reset();
  if (keywordTextAsset.empty()) return keywordText_;
  if (auto text = host::Engine::current().resources().loadText(keywordTextAsset)) {
    keywordText_ = std::string(KeywordTable::WithoutByteOrderMark(*text));
  } else {
    host::Log::error("LocalizeSetting: no text resource \"" + keywordTextAsset + "\"; texts stay as the scene wrote them");
  }
  return keywordText_;
}

std::optional<std::vector<std::string>> LocalizeSetting::GetKeyword(std::string_view key,
                                                                   const std::optional<std::string>& textAsset) {
  if (!textAsset) return std::nullopt;
  std::optional<std::vector<std::string>> result;
  KeywordTable::ForEachLine(*textAsset, [&](std::string_view line, std::size_t) {
    if (KeywordTable::RowKey(line) != key) return true;  // only the matching row is split
    std::vector<std::string> fields = KeywordTable::SplitRow(line);
    fields.erase(fields.begin());
    if (fields.size() < static_cast<std::size_t>(kLanguageCount)) fields.resize(kLanguageCount);
    result = std::move(fields);
    return false;
  });
  return result;
}

std::optional<std::string> LocalizeSetting::Keyword(std::string_view key) {
  LocalizeSetting* setting = Instance();
  if (!setting) return std::nullopt;
  const auto row = GetKeyword(key, setting->keywordText());
  if (!row) return std::nullopt;
  const auto column = static_cast<std::size_t>(setting->languageIndex);
  // A language number outside the enumeration (scene data may write one) has no cell.
  return column < row->size() ? (*row)[column] : std::string();
}

void LocalizeSetting::ExportText(const std::filesystem::path& path) {
  host::Log::write("ExportText(" + path.string() + ")");
  const std::vector<TextConverter*> converters = allConverters();
  errno = 0;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::filesystem::filesystem_error("cannot write the keyword template", path, lastSystemError());
  out << KeywordTable::kByteOrderMark << "KEY";
  for (std::int32_t n = 0; n < kLanguageCount; ++n) out << ',' << LanguageIndexName(static_cast<LanguageIndex>(n));
  for (const TextConverter* converter : converters) {
    std::string_view key = converter->key;
    while (key.ends_with(',')) key.remove_suffix(1);
    // Every platform the game ships on ends lines with LF.
    out << '\n' << key;
  }
  out.close();
  if (!out) throw std::filesystem::filesystem_error("cannot write the keyword template", path, lastSystemError());
}

LocalizeSetting::ImportReport LocalizeSetting::ImportText(const std::filesystem::path& path) {
  host::Log::write("ImportText(" + path.string() + ")");
  const std::string text = fileText(path);

  // Key -> the line that holds it. The rows' translations are not kept: an import applies nothing.
  std::map<std::string, std::size_t, std::less<>> lineOfKey;
  std::vector<std::string> fileOrder;
  KeywordTable::ForEachLine(KeywordTable::WithoutByteOrderMark(text), [&](std::string_view line, std::size_t number) {
    std::string key(KeywordTable::RowKey(line));
    if (auto it = lineOfKey.find(key); it != lineOfKey.end())
      throw KeywordTable::DuplicateKeyError(path.string(), key, number, it->second);
    fileOrder.push_back(key);
    lineOfKey.emplace(std::move(key), number);
    return true;
  });

  ImportReport report;
  report.rowCount = fileOrder.size();
  std::set<std::string, std::less<>> used;
  for (const TextConverter* converter : allConverters()) {
    ++report.converterCount;
    if (!used.insert(converter->key).second) continue;
    if (!lineOfKey.contains(converter->key)) report.missingKeys.push_back(converter->key);
  }
  for (const std::string& key : fileOrder) {
    const bool header = key == "KEY" && lineOfKey.at(key) == 1;
    if (!header && !used.contains(key)) report.unusedKeys.push_back(key);
  }
  return report;
}

}  // namespace game
