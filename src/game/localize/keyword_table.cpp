#include "game/localize/keyword_table.h"

namespace game::KeywordTable {

void ForEachLine(std::string_view text, const std::function<bool(std::string_view, std::size_t)>& row) {
  std::size_t number = 1;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      row(text.substr(start), number);
      return;
    }
    if (!row(text.substr(start, end - start), number)) return;
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    ++number;
  }
}

std::vector<std::string> SplitRow(std::string_view line) {
  std::vector<std::string> fields;
  for (std::size_t start = 0;;) {
    const std::size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) {
      fields.emplace_back(line.substr(start));
      return fields;
    }
    fields.emplace_back(line.substr(start, comma - start));
    start = comma + 1;
  }
}

std::string_view RowKey(std::string_view line) { return line.substr(0, line.find(',')); }

std::string_view WithoutByteOrderMark(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return text;
}

DuplicateKeyError::DuplicateKeyError(std::string file, std::string key, std::size_t line, std::size_t firstLine)
    : std::invalid_argument(file + ":" + std::to_string(line) + ": the key \"" + key +
                            "\" is already in the table (line " + std::to_string(firstLine) + ")"),
      file_(std::move(file)),
      key_(std::move(key)),
      line_(line),
      firstLine_(firstLine) {}

}  // namespace game::KeywordTable
