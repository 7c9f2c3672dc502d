#include "host/input_excerpt.h"

#include <cstdio>

namespace host {

std::string quotedExcerpt(std::string_view input) {
  std::size_t kept = input.size();
  if (kept > kInputExcerptBytes) {
    kept = kInputExcerptBytes;
    // Back off continuation bytes (10xxxxxx) to the start of the character that was cut.
    while (kept > 0 && (static_cast<unsigned char>(input[kept]) & 0xC0) == 0x80) --kept;
  }
  std::string out = "\"";
  for (const char c : input.substr(0, kept)) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          char escaped[5];
          std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  if (kept == input.size()) return out + "\"";
  return out + "...\" (" + std::to_string(input.size()) + " bytes)";
}

}  // namespace host
