// Outside input quoted in messages: short, escaped, never a broken UTF-8 character.
#include <gtest/gtest.h>

#include <string>

#include "host/input_excerpt.h"

namespace {

TEST(InputExcerpt, QuotesEscapesAndCuts) {
  const std::string longLine(100000, 'a');
  // 79 ASCII bytes, then a 3-byte character across the 80-byte cut: it goes whole.
  const std::string acrossTheCut = std::string(79, 'b') + "\xe5\xaf\xbf" + "tail";
  const struct {
    std::string input;
    std::string expected;
  } cases[] = {
      {"down 1 2", "\"down 1 2\""},
      {"", "\"\""},
      {"say \"hi\" \\ now", "\"say \\\"hi\\\" \\\\ now\""},
      {"\x1b[2J\t\r\n\x7f", "\"\\x1b[2J\\t\\r\\n\\x7f\""},
      {"寿司", "\"寿司\""},
      {longLine, "\"" + std::string(80, 'a') + "...\" (100000 bytes)"},
      {acrossTheCut, "\"" + std::string(79, 'b') + "...\" (86 bytes)"},
  };
  for (const auto& c : cases) EXPECT_EQ(host::quotedExcerpt(c.input), c.expected) << c.input.substr(0, 20);
}

}  // namespace
