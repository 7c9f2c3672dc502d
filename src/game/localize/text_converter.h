#pragma once
// Puts the translation of `key` into the UI text of its node, once, before the node's first frame,
// in the language LocalizeSetting decided. A node that becomes active during a frame (a screen
// panel shown by a sequence) has its first-frame hooks only in the next frame, after this one is
// drawn: its converter runs in this frame's late update instead, so no frame shows the
// untranslated text. A translated text shrinks to fit its label (best fit, down to half its
// size). Without a keyword table or a row for the key the text keeps what the scene gave it; an
// empty cell empties it. Converters on nodes instanced later use the language current when they
// start.

#include <string>
#include <string_view>

#include "game/localize/localize_setting.h"
#include "host/component.h"

namespace game {

class TextConverter final : public host::Component {
 public:
  // Designer-set: the row key to look up.
  std::string key;
  // Copied from LocalizeSetting when the converter runs.
  LocalizeSetting::LanguageIndex languageIndex = LocalizeSetting::LanguageIndex::JP;

  std::string_view typeName() const override { return "TextConverter"; }
  void describeFields(host::FieldVisitor& v) override;
  void onFirstFrame() override;
  void onLateUpdate() override;

 private:
  void Convert();

  bool converted_ = false;
};

}  // namespace game
