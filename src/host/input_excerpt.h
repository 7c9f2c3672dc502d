#pragma once
// Outside input echoed in a message (a pointer-script line, a flag's value): quoted, at most a
// short excerpt of it, and with control characters escaped, so a megabyte line or a terminal
// escape sequence in a file cannot flood or take over the terminal that shows the message.

#include <cstddef>
#include <string>
#include <string_view>

namespace host {

// Bytes of the input an excerpt keeps; a longer input ends in "..." and says how long it was.
constexpr std::size_t kInputExcerptBytes = 80;

// "\"down 1 2\\x1b[2J...\" (1048576 bytes)": quotes and backslashes escaped as \" and \\, bytes
// below 0x20 and 0x7f as \xNN (\t, \n and \r by name); never cuts a UTF-8 character in two.
std::string quotedExcerpt(std::string_view input);

}  // namespace host
