#include "game/localize/text_converter.h"

#include <algorithm>

#include "host/field_visitor.h"
#include "host/node.h"
#include "host/ui/text.h"

namespace game {

void TextConverter::describeFields(host::FieldVisitor& v) { v.field("key", key); }

void TextConverter::onFirstFrame() { Convert(); }

void TextConverter::onLateUpdate() { Convert(); }

void TextConverter::Convert() {
  if (converted_) return;
  converted_ = true;
  LocalizeSetting* setting = LocalizeSetting::Instance();
  if (!setting) return;  // a scene without languages shows its texts as written
  languageIndex = setting->languageIndex;
  const auto row = LocalizeSetting::GetKeyword(key, setting->keywordText());
  if (!row) return;
  host::Text* text = node().getComponent<host::Text>();
  if (!text) return;
  const auto column = static_cast<std::size_t>(languageIndex);
  // A language number outside the enumeration (scene data may write one) has no cell.
  text->setText(column < row->size() ? (*row)[column] : std::string());
  // The label was sized for the scene's own text; a translation may be longer. Shrink it to fit,
  // to half the designed size at the least, unless the designer chose a fit of their own.
  if (!text->bestFit()) text->setBestFit(true, std::max(1, text->fontSize() / 2));
}

}  // namespace game
