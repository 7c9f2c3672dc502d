#pragma once
// The engine's text language (each engine has its own): which regional face of the CJK font family every UI text uses.
// Han characters differ in shape between Japanese, Korean, Simplified and Traditional Chinese,
// so the face follows the language shown; Latin, kana and hangul come from the same face.
// The game's localization sets it once it knows the language.

#include <cstdint>
#include <string_view>

namespace host {

enum class TextFace : std::uint8_t { Japanese, Korean, SimplifiedChinese, TraditionalChinese };
inline constexpr int kTextFaceCount = 4;

// Body text draws the face's outlines as they are. Display text (titles, numbers) draws them
// grown by a round-joined stroke: heavier, with every corner rounded, in every language the
// face covers.
enum class FontStyle : std::uint8_t { Body, Display };

void setTextLanguage(TextFace face);
TextFace textLanguage();
// Grows with every change of the text language; text layouts compare it to know when to redo.
std::uint32_t textLanguageVersion();

// The face for a language name as the application reports it ("Japanese", "Korean",
// "ChineseSimplified", "ChineseTraditional"); Japanese for every other language, Latin
// scripts included, since all faces carry the same Latin glyphs.
TextFace textFaceForLanguage(std::string_view languageName);

}  // namespace host
