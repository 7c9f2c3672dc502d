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
  const std::optional<std::string> word = LocalizeSetting::Keyword(key);
  if (!word) return;
  host::Text* text = node().getComponent<host::Text>();
  if (!text) return;
  text->setText(*word);
  // The label was sized for the scene's own text; a translation may be longer. Shrink it to fit,
  // to half the designed size at the least, unless the designer chose a fit of their own.
  if (!text->bestFit()) text->setBestFit(true, std::max(1, text->fontSize() / 2));
}

}  // namespace game
