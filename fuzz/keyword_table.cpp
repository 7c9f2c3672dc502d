// The keyword table is a text resource that translators edit by hand. The input is a lookup key,
// a NUL byte, then the table text (no NUL: the text alone, looked up by its last row's key).
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "game/localize/keyword_table.h"
#include "game/localize/localize_setting.h"

namespace KeywordTable = game::KeywordTable;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  std::string_view text = split == std::string_view::npos ? input : input.substr(split + 1);
  text = KeywordTable::WithoutByteOrderMark(text);

  std::string_view lastKey;
  std::size_t lines = 0;
  KeywordTable::ForEachLine(text, [&](std::string_view line, std::size_t number) {
    if (number != ++lines) std::abort();
    const auto fields = KeywordTable::SplitRow(line);
    // The key read alone is the first field of the full split.
    if (fields.empty() || fields.front() != KeywordTable::RowKey(line)) std::abort();
    lastKey = KeywordTable::RowKey(line);
    return true;
  });

  const std::string key(split == std::string_view::npos ? lastKey : input.substr(0, split));
  const auto row = game::LocalizeSetting::GetKeyword(key, std::optional<std::string>(std::string(text)));
  if (row && row->size() < static_cast<std::size_t>(game::LocalizeSetting::kLanguageCount)) std::abort();
  // The last row's own key always finds a row (the first one holding that key).
  if (split == std::string_view::npos && lines > 0 && !row) std::abort();
  return 0;
}
