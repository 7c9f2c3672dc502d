#include "host/ui/rich_text.h"

#include <optional>

namespace host {
namespace {

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#RRGGBB" or "#RRGGBBAA"; anything else is not a colour.
std::optional<Color> hexColor(std::string_view code) {
  if (code.size() != 7 && code.size() != 9) return std::nullopt;
  if (code[0] != '#') return std::nullopt;
  float channels[4] = {1, 1, 1, 1};
  for (std::size_t i = 1, c = 0; i < code.size(); i += 2, ++c) {
    const int hi = hexDigit(code[i]), lo = hexDigit(code[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace

void parseRichText(std::string_view text, std::vector<RichTextRun>& runs, std::vector<Color>& stack) {
  runs.clear();
  stack.clear();
  std::size_t runBegin = 0;
  auto flush = [&](std::size_t end) {
    if (end > runBegin) {
      RichTextRun run{runBegin, end, !stack.empty(), stack.empty() ? Color{1, 1, 1, 1} : stack.back()};
      runs.push_back(run);
    }
  };

  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    const std::string_view rest = text.substr(i);
    if (rest.starts_with(kClose) && !stack.empty()) {
      flush(i);
      stack.pop_back();
      i += kClose.size();
      runBegin = i;
      continue;
    }
    if (rest.starts_with(kOpen)) {
      const std::size_t close = rest.find('>');
      if (close != std::string_view::npos) {
        if (auto color = hexColor(rest.substr(kOpen.size(), close - kOpen.size()))) {
          flush(i);
          stack.push_back(*color);
          i += close + 1;
          runBegin = i;
          continue;
        }
      }
    }
    ++i;  // not markup we know: the '<' is ordinary text
  }
  flush(text.size());
}

std::vector<RichTextRun> parseRichText(std::string_view text) {
  std::vector<RichTextRun> runs;
  std::vector<Color> stack;
  parseRichText(text, runs, stack);
  return runs;
}

}  // namespace host
