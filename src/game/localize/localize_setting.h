#pragma once
// The language of the game's texts and the keyword table that translates them.
//
// The language is decided once, when the registered instance is created: from the system language
// (Auto) or as set on the component (Manual). Every UI text then draws with the font face of that
// language. The keyword table is a text resource of comma-separated rows (keyword_table.h):
// a key, then one translation per language in LanguageIndex order.
//
// One registered instance survives scene loads, so later scenes keep the first decision; a later
// copy destroys its own node at creation. Reach it as LocalizeSetting::Instance().

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/singleton.h"
#include "host/component.h"

namespace game {

class LocalizeSetting final : public host::Component, public Singleton<LocalizeSetting> {
 public:
  enum class LocalizeType : std::int32_t { Auto = 0, Manual = 1 };

  // The values are also the column numbers of the translations in a keyword row (after the key).
  enum class LanguageIndex : std::int32_t { JP = 0, EN = 1, KO = 2, ZH_CN = 3, ZH_TW = 4, ES = 5, PT = 6 };
  // The number of LanguageIndex values: short rows are filled up to it, and the header lists it.
  static constexpr std::int32_t kLanguageCount = 7;
  // "JP", "EN", ... as in scene data and the template header; nullptr outside the enumeration.
  static const char* LanguageIndexName(LanguageIndex index);

  struct LanguageClass {
    LanguageIndex languageIndex = LanguageIndex::JP;
    std::string languageName;    // the language's own name for itself ("日本語")
    std::string systemLanguage;  // the host's system-language name that selects it ("Japanese")
  };
  // The seven languages, in index order.
  static const std::map<LanguageIndex, LanguageClass> LanguageDic;

  // What ImportText found: converter keys the file has no row for, and rows no converter uses.
  struct ImportReport {
    std::size_t rowCount = 0;        // rows read, the header included
    std::size_t converterCount = 0;  // converters looked up
    std::vector<std::string> missingKeys;  // each once, in converter order
    std::vector<std::string> unusedKeys;   // in file order; the header row is not listed
  };

  // Designer-set.
  LocalizeType localizeType = LocalizeType::Auto;
  // Designer-set for Manual; decided at creation for Auto.
  LanguageIndex languageIndex = LanguageIndex::JP;
  // Resource path of the keyword table ("Text/keywords"); empty for none.
  std::string keywordTextAsset;

  // The text of the keyword table, loaded on first use (its byte-order mark dropped); none when
  // `keywordTextAsset` is empty or names no text resource (the latter with an error line).
  const std::optional<std::string>& keywordText();

  // The translations of the first row whose key is exactly `key`, padded with empty strings to
  // kLanguageCount entries (longer rows keep every field); none without a table or such a row.
  static std::optional<std::vector<std::string>> GetKeyword(std::string_view key,
                                                            const std::optional<std::string>& textAsset);
  // The registered instance's language's cell of `key`'s row (an empty cell gives ""); none
  // without an instance, a table or a row for the key.
  static std::optional<std::string> Keyword(std::string_view key);

  // Developer operations over the text converters of every node the host holds (scene nodes, then
  // loaded template prototypes). ExportText writes a table template: UTF-8 with a byte-order mark,
  // the header, then one line per converter with its key, no line end at the end. ImportText reads
  // such a file and looks every converter's key up in it; it changes nothing. ExportText throws
  // std::filesystem::filesystem_error when the file cannot be written; ImportText throws
  // host::FileReadError when it is not a regular file within host::kMaxTextFileBytes or cannot be
  // read, and KeywordTable::DuplicateKeyError for a key that occurs twice.
  static void ExportText(const std::filesystem::path& path);
  static ImportReport ImportText(const std::filesystem::path& path);

  std::string_view typeName() const override { return "LocalizeSetting"; }
  void describeFields(host::FieldVisitor& v) override;
  void onCreate() override;

 private:
  std::optional<std::string> keywordText_;
  std::string loadedPath_;  // the keywordTextAsset that keywordText_ was loaded from
  bool keywordTextLoaded_ = false;
};

}  // namespace game
