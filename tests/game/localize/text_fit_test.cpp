// Every translated text of the game's screens fits its label, in every language and on the
// portrait screens phones have.

#include <gtest/gtest.h>

#include "game/localize/text_converter.h"
#include "game/scenario/game_run.h"
#include "host/ui/text.h"
#include "host/ui/ui_rect.h"

namespace {

TEST(TextFit, EveryConvertedTextFitsItsLabelInEveryLanguageAndScreenShape) {
  const char* const languages[] = {"Japanese",           "English", "Korean",    "ChineseSimplified",
                                   "ChineseTraditional", "Spanish", "Portuguese"};
  const char* const screens[] = {"1080x1920", "1080x2340", "1080x2520"};  // 9:16, 9:19.5, 9:21
  for (const char* screen : screens) {
    for (const char* language : languages) {
      test::GameRun run("", {"--screen", screen, "--system-language", language});
      run.frames(1);
      // Show every converter's node, hidden panels and the switch's "Off" picture included.
      std::vector<host::Node*> labels;
      for (host::Node* root : run.engine().scene().roots())
        root->visit([&](host::Node& node) {
          if (node.getComponent<game::TextConverter>()) labels.push_back(&node);
        }, true);
      for (host::Node* node : labels)
        for (host::Node* n = node; n; n = n->parent()) n->setActive(true);
      ASSERT_GT(labels.size(), 10u);
      run.frames(1);
      for (host::Node* node : labels) {
        const host::Text& text = *node->getComponent<host::Text>();
        const host::TextLayout& layout = text.layout();
        const host::Rect rect = node->getComponent<host::UiRect>()->localRect();
        SCOPED_TRACE(std::string(screen) + " " + language + " " + node->name() + " \"" + text.text() + "\"");
        EXPECT_GT(layout.lineCount(), 0);
        EXPECT_LE(layout.blockSize().x, rect.width() + 0.5f);
        // A title may not shrink to nothing to pass.
        EXPECT_GE(layout.fontSize(), text.fontSize() / 2);
      }
    }
  }
}

}  // namespace
