#include "host/json_quick_check.h"

#include <cstring>

namespace host {
namespace {

// Recursive descent over RFC 8259's grammar, giving up (false) wherever the full parser's
// verdict is not plain from the bytes at hand.
class QuickJsonCheck {
 public:
  QuickJsonCheck(std::string_view text, int maxDepth)
      : at_(text.data()), end_(text.data() + text.size()), depthLeft_(maxDepth) {}

  bool wholeText() {
    skipSpace();
    if (!value()) return false;
    skipSpace();
    return at_ == end_;
  }

 private:
  // Numbers up to this length without an exponent are finite doubles whatever their digits.
  static constexpr std::ptrdiff_t kLongestPlainNumber = 64;

  void skipSpace() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
  }

  bool value() {
    if (at_ == end_) return false;
    switch (*at_) {
      case '{': return container('}', true);
      case '[': return container(']', false);
      case '"': return string();
      case 't': return literal("true");
      case 'f': return literal("false");
      case 'n': return literal("null");
      default: return number();
    }
  }

  // An object (`members`: key, colon, value) or an array, after its opening bracket.
  bool container(char close, bool members) {
    if (--depthLeft_ < 0) return false;
    ++at_;
    skipSpace();
    if (at_ != end_ && *at_ == close) {
      ++at_;
      ++depthLeft_;
      return true;
    }
    for (;;) {
      if (members) {
        if (at_ == end_ || *at_ != '"' || !string()) return false;
        skipSpace();
        if (at_ == end_ || *at_ != ':') return false;
        ++at_;
        skipSpace();
      }
      if (!value()) return false;
      skipSpace();
      if (at_ == end_) return false;
      if (*at_ == close) break;
      if (*at_ != ',') return false;
      ++at_;
      skipSpace();
    }
    ++at_;
    ++depthLeft_;
    return true;
  }

  bool string() {
    ++at_;
    while (at_ != end_) {
      const auto c = static_cast<unsigned char>(*at_);
      if (c == '"') {
        ++at_;
        return true;
      }
      if (c < 0x20 || c >= 0x80) return false;
      if (c == '\\') {
        if (++at_ == end_ || !std::strchr("\"\\/bfnrt", *at_) || *at_ == '\0') return false;
      }
      ++at_;
    }
    return false;
  }

  bool literal(const char* word) {
    const std::size_t length = std::strlen(word);
    if (static_cast<std::size_t>(end_ - at_) < length || std::memcmp(at_, word, length) != 0) return false;
    at_ += length;
    return true;
  }

  bool digits() {
    const char* start = at_;
    while (at_ != end_ && *at_ >= '0' && *at_ <= '9') ++at_;
    return at_ != start;
  }

  // -?(0|[1-9][0-9]*)(\.[0-9]+)? ; what follows is the caller's to check.
  bool number() {
    const char* start = at_;
    if (*at_ == '-') ++at_;
    if (at_ == end_) return false;
    if (*at_ == '0')
      ++at_;
    else if (!(*at_ >= '1' && *at_ <= '9') || !digits())
      return false;
    if (at_ != end_ && *at_ == '.') {
      ++at_;
      if (!digits()) return false;
    }
    if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) return false;
    return at_ - start <= kLongestPlainNumber;
  }

  const char* at_;
  const char* end_;
  int depthLeft_;
};

}  // namespace

bool passesQuickJsonCheck(std::string_view text, int maxDepth) {
  return QuickJsonCheck(text, maxDepth).wholeText();
}

}  // namespace host
