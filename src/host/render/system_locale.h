#pragma once
// The language of the user's preferred locale, as the game names languages ("Japanese",
// "ChineseTraditional", "English", "Unknown"): SDL's preferred locales first, then the
// LC_ALL, LC_MESSAGES and LANG variables; "English" when none of them says anything.

#include <string>

namespace host {

std::string systemLanguageFromOs();

}  // namespace host
