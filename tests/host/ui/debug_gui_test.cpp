// The debug GUI hook runs in headless frames and every call is recorded for the overlay's content.

#include <gtest/gtest.h>

#include "host/ui/debug_gui.h"
#include "ui_fixture.h"

namespace {

class Overlay final : public host::Component {
 public:
  std::string_view typeName() const override { return "Overlay"; }
  void onDebugGui() override {
    ++calls;
    const host::GuiRect area{32, 32, 540, 72};
    host::DebugGui::box(area, "");
    host::DebugGui::beginArea(area);
    const host::TextStyle style{32, {1, 1, 1, 1}};
    host::DebugGui::label(" Level:3", style);
    host::DebugGui::label(" Money:120", style);
    // No endArea: the frame closes what is left open.
  }
  int calls = 0;
};

TEST(DebugGui, HeadlessFramesRunTheHookAndRecordBoxesAreasAndStackedLabels) {
  test::UiFixture f;
  auto& overlay = f.engine().scene().createNode("Settings").addComponent<Overlay>();
  f.engine().runFrame();
  f.engine().runFrame();
  EXPECT_EQ(overlay.calls, 2);

  using Kind = host::DebugGuiItem::Kind;
  const auto& items = host::DebugGui::lastFrame();
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0].kind, Kind::Box);
  EXPECT_EQ(items[0].rect, (host::GuiRect{32, 32, 540, 72}));
  EXPECT_EQ(items[1].kind, Kind::BeginArea);
  EXPECT_EQ(items[2].kind, Kind::Label);
  EXPECT_EQ(items[2].text, " Level:3");
  EXPECT_EQ(items[2].style.fontSize, 32);
  EXPECT_EQ(items[2].rect, (host::GuiRect{32, 32, 540, 36}));
  EXPECT_EQ(items[3].rect, (host::GuiRect{32, 68, 540, 36})) << "the second line below the first";
  EXPECT_EQ(items[4].kind, Kind::EndArea);

  overlay.node().setActive(false);
  f.engine().runFrame();
  EXPECT_EQ(overlay.calls, 2) << "inactive components draw nothing";
  EXPECT_TRUE(host::DebugGui::lastFrame().empty());
}

}  // namespace
