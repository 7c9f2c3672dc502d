#pragma once

#include <string_view>

namespace host {

// A fast syntax check of JSON text for the common case of plain ASCII data, about ten times
// quicker than the full parser's event interface. True only for text the full parser accepts
// without error, nested at most `maxDepth` arrays and objects deep. False for text with a syntax
// error and for what the check leaves to the full parser: any byte outside ASCII (a byte-order
// mark, UTF-8 in strings), "\u" escapes (surrogate pairs), numbers with an exponent or longer than
// 64 characters (the range of a double), nesting past `maxDepth`. A caller that gets false runs
// the full parser for the verdict and its exact message.
bool passesQuickJsonCheck(std::string_view text, int maxDepth);

}  // namespace host
