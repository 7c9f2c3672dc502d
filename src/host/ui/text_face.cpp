#include "host/ui/text_face.h"

#include "host/engine.h"

namespace host {
namespace {

// The engine's text face; with no engine on the thread, the default one, never changed.
struct TextLanguage {
  TextFace face = TextFace::Japanese;
  std::uint32_t version = 1;
};

TextLanguage* engineLanguage() { return Engine::exists() ? &Engine::current().runState().get<TextLanguage>() : nullptr; }

}  // namespace

void setTextLanguage(TextFace face) {
  TextLanguage* language = engineLanguage();
  if (!language || face == language->face) return;
  language->face = face;
  ++language->version;
}

TextFace textLanguage() {
  const TextLanguage* language = engineLanguage();
  return language ? language->face : TextLanguage{}.face;
}

std::uint32_t textLanguageVersion() {
  const TextLanguage* language = engineLanguage();
  return language ? language->version : TextLanguage{}.version;
}

TextFace textFaceForLanguage(std::string_view languageName) {
  if (languageName == "Korean") return TextFace::Korean;
  if (languageName == "ChineseSimplified") return TextFace::SimplifiedChinese;
  if (languageName == "ChineseTraditional") return TextFace::TraditionalChinese;
  return TextFace::Japanese;
}

}  // namespace host
