#include "host/json_quick_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "host/scene_loader.h"

namespace {

bool fullParserAccepts(const std::string& text) { return nlohmann::json::accept(text); }

bool quickCheckPasses(const std::string& text) { return host::passesQuickJsonCheck(text, host::kMaxJsonDepth); }

std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(QuickJsonCheck, PassesPlainJsonThatTheParserAccepts) {
  const std::string texts[] = {
      R"({"a": [1, -2, 3.25, 0, -0.5, true, false, null], "b": {"c": "d"}})",
      " \t\r\n{}\n",
      "[]",
      "[[], {}, [[{}]]]",
      "\"text\"",
      "-12",
      R"("escapes \" \\ \/ \b \f \n \r \t")",
      R"({"": "", "k": ["", " ", "]", "}", "[", "{", ","]})",
      "123456789012345678901234567890",  // past 64 bits: a double, still finite
      "\"\x7f\"",
      nested(host::kMaxJsonDepth),
  };
  for (const std::string& text : texts) {
    EXPECT_TRUE(fullParserAccepts(text)) << text;
    EXPECT_TRUE(quickCheckPasses(text)) << text;
  }
}

// Each of these must go to the full parser: a syntax error it reports with its message, or a text
// whose verdict the quick check leaves to it.
TEST(QuickJsonCheck, LeavesErrorsAndUncommonTextToTheFullParser) {
  struct Case {
    std::string text;
    bool parserAccepts;
  };
  const Case cases[] = {
      {"", false},
      {"   ", false},
      {"{", false},
      {"[1,]", false},
      {"{\"a\":1,}", false},
      {"{\"a\" 1}", false},
      {"{a: 1}", false},
      {"[1 2]", false},
      {"[01]", false},
      {"[1.]", false},
      {"[.5]", false},
      {"[-]", false},
      {"[+1]", false},
      {"tru", false},
      {"nulls", false},
      {"[true false]", false},
      {"{} {}", false},
      {"\"unterminated", false},
      {"\"tab\tinside\"", false},
      {std::string("\"nul\0inside\"", 12), false},
      {std::string("[1]\0 ignored", 12), true},  // the parser ends its input at a NUL byte
      {"\"\\x\"", false},
      {"[1] // comment", false},
      {"[NaN]", false},
      {"[1e999]", false},
      {nested(host::kMaxJsonDepth + 1), true},
      {"[1e5]", true},
      {"[2E-3]", true},
      {"\"\\u00e9\"", true},
      {"\"caf\xc3\xa9\"", true},
      {"\xef\xbb\xbf{}", true},  // a byte-order mark
      {"[" + std::string(70, '1') + "]", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fullParserAccepts(c.text), c.parserAccepts) << c.text;
    EXPECT_FALSE(quickCheckPasses(c.text)) << c.text;
  }
}

// The speed-up is for the game's own data: every stage and every other JSON file it ships in plain
// ASCII takes the quick path (the UI test scene's texts in seven languages do not).
TEST(QuickJsonCheck, PassesTheShippedAsciiJsonFiles) {
  int stages = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SUSHI_ASSET_DIR)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    const std::string text = read.str();
    const bool stage = entry.path().parent_path().filename() == "Stage";
    if (!stage && std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
      continue;
    EXPECT_TRUE(quickCheckPasses(text)) << entry.path();
    stages += stage;
  }
  EXPECT_GE(stages, 10);
}

}  // namespace
