// Rich-text colour spans: well-formed, nested and broken markup.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "host/ui/rich_text.h"

namespace {

using host::Color;

// A run as the reader sees it: the text shown and its colour ("" for the text's own colour).
struct Shown {
  std::string text;
  std::string color;
  friend bool operator==(const Shown&, const Shown&) = default;
  friend std::ostream& operator<<(std::ostream& o, const Shown& s) { return o << "{" << s.text << "|" << s.color << "}"; }
};

std::string hex(Color c) {
  char buf[16];
  auto byte = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
  std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  return buf;
}

std::vector<Shown> shown(const std::string& text) {
  std::vector<Shown> out;
  for (const host::RichTextRun& r : host::parseRichText(text))
    out.push_back({text.substr(r.begin, r.end - r.begin), r.colored ? hex(r.color) : ""});
  return out;
}

TEST(RichText, SpansNestAndBrokenMarkupShowsAsWritten) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<Shown> expected;
  };
  const Case cases[] = {
      {"plain", "Level 7", {{"Level 7", ""}}},
      {"empty", "", {}},
      {"one span", "a<color=#ff0000>b</color>c", {{"a", ""}, {"b", "ff0000ff"}, {"c", ""}}},
      {"alpha and upper case", "<color=#00FF0080>g</color>", {{"g", "00ff0080"}}},
      {"nested: inner wins, outer resumes",
       "<color=#ff0000>r<color=#0000ff>b</color>r</color>",
       {{"r", "ff0000ff"}, {"b", "0000ffff"}, {"r", "ff0000ff"}}},
      {"a reveal of grey and transparent halves",
       "<color=#323232>寿司</color><color=#00000000>です</color>",
       {{"寿司", "323232ff"}, {"です", "00000000"}}},
      {"empty spans show nothing", "<color=#323232></color><color=#00000000></color>", {}},
      {"unclosed span colours the rest", "a<color=#ff0000>bc", {{"a", ""}, {"bc", "ff0000ff"}}},
      {"stray close shows", "a</color>b", {{"a</color>b", ""}}},
      {"extra close after a span shows", "<color=#ff0000>a</color></color>", {{"a", "ff0000ff"}, {"</color>", ""}}},
      {"three hex digits is no colour", "<color=#fff>x</color>", {{"<color=#fff>x</color>", ""}}},
      {"not hex", "<color=#gg0000>x", {{"<color=#gg0000>x", ""}}},
      {"colour names are not taken", "<color=red>x", {{"<color=red>x", ""}}},
      {"no closing bracket", "a<color=#ff0000", {{"a<color=#ff0000", ""}}},
      {"other tags show", "<b>bold</b>", {{"<b>bold</b>", ""}}},
      {"lone bracket at the end", "a<", {{"a<", ""}}},
      {"split tag inside a span",
       "<color=#323232><color=#ff00</color>rest",
       {{"<color=#ff00", "323232ff"}, {"rest", ""}}},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(c.text), c.expected) << c.name;
}

TEST(RichText, ArbitraryMarkupFragmentsNeverBreakTheRunInvariants) {
  const std::string pieces[] = {"<color=#ff0000>", "</color>", "<color=#12345678>", "<", ">", "<color=",
                                "#", "ab", "寿", "<color=#zz>", "</col", "\xE3\x81"};
  std::mt19937 rng(7);
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    const int count = static_cast<int>(rng() % 12);
    for (int i = 0; i < count; ++i) text += pieces[rng() % std::size(pieces)];
    std::size_t last = 0;
    for (const host::RichTextRun& r : host::parseRichText(text)) {
      ASSERT_LT(r.begin, r.end) << text;
      ASSERT_LE(r.end, text.size()) << text;
      ASSERT_GE(r.begin, last) << text;
      last = r.end;
    }
  }
}

}  // namespace
