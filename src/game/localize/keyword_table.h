#pragma once
// The keyword table's text format, shared by the lookup and the developers' template files.
//
// One row per line; a line ends with LF, CR or CR LF, and a line end at the very end of the text
// starts no further row. A row splits at every comma: there is no quoting or escaping, so a
// translation cannot hold a comma, and fields keep their spaces. Field 0 is the key, field 1 + n
// the translation for the language of value n. The first row is by convention the header
// "KEY,JP,EN,KO,ZH_CN,ZH_TW,ES,PT"; lookups treat it as the row of the key "KEY".

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace game::KeywordTable {

// Calls `row` with each line of `text` and its 1-based line number, in order; stops early when
// `row` returns false.
void ForEachLine(std::string_view text, const std::function<bool(std::string_view line, std::size_t number)>& row);

// The fields of one line, split at every comma (an empty line is one empty field).
std::vector<std::string> SplitRow(std::string_view line);
// Field 0 of a line, the row's key, without splitting the rest.
std::string_view RowKey(std::string_view line);

// The UTF-8 byte-order mark that template files start with; readers skip it.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
std::string_view WithoutByteOrderMark(std::string_view text);

// A template file holds a key twice (an empty line counts as the empty key).
class DuplicateKeyError : public std::invalid_argument {
 public:
  DuplicateKeyError(std::string file, std::string key, std::size_t line, std::size_t firstLine);
  const std::string& file() const { return file_; }
  const std::string& key() const { return key_; }
  // 1-based lines of the repeated row and of the row that first held the key.
  std::size_t line() const { return line_; }
  std::size_t firstLine() const { return firstLine_; }

 private:
  std::string file_;
  std::string key_;
  std::size_t line_;
  std::size_t firstLine_;
};

}  // namespace game::KeywordTable
