#include "host/ui/text_face.h"

namespace host {
namespace {
TextFace g_face = TextFace::Japanese;
std::uint32_t g_version = 1;
}  // namespace

void setTextLanguage(TextFace face) {
  if (face == g_face) return;
  g_face = face;
  ++g_version;
}

TextFace textLanguage() { return g_face; }

std::uint32_t textLanguageVersion() { return g_version; }

TextFace textFaceForLanguage(std::string_view languageName) {
  if (languageName == "Korean") return TextFace::Korean;
  if (languageName == "ChineseSimplified") return TextFace::SimplifiedChinese;
  if (languageName == "ChineseTraditional") return TextFace::TraditionalChinese;
  return TextFace::Japanese;
}

}  // namespace host
