// Selection by presses: which node the event system selects for presses on controls, on their
// children, on plain graphics and on empty screen, and that holding and releasing change nothing.

#include <gtest/gtest.h>

#include <cmath>

#include "host/ui/button.h"
#include "host/ui/event_system.h"
#include "host/ui/image.h"
#include "host/ui/slider.h"
#include "host/ui/text.h"
#include "ui_fixture.h"

namespace {

using host::Vec2;

// Records, in its frame update, the selection that the frame's updates see.
class SelectionProbe final : public host::Component {
 public:
  std::string_view typeName() const override { return "SelectionProbe"; }
  void onUpdate() override {
    const host::Node* n = host::EventSystem::current().selected().get();
    seen.push_back(n ? n->name() : "-");
  }
  std::vector<std::string> seen;
};

// A screen of controls (1080 x 1920, scale 1):
//   Start   button at (100..300, 100..200) with a child label
//   Photo   plain image at (400..600, 100..200)
//   Veil    image over Start's right half with hit testing off
//   Cover   image drawn after Other, covering it
//   Other   button at (100..300, 400..500)
//   Hidden  inactive button at (700..900, 100..200)
struct ControlScreen {
  explicit ControlScreen(const std::string& script) : f(script) {
    auto place = [&](const std::string& name, Vec2 min, Vec2 size, host::Node* parent = nullptr) -> host::Node& {
      return f.rect(name, {0, 0}, {0, 0}, {0, 0}, min, size, parent).node();
    };
    host::Node& start = place("Start", {100, 100}, {200, 100});
    start.addComponent<host::Image>();
    start.addComponent<host::Button>();
    host::Node& label = place("Label", {0, 0}, {200, 50}, &start);
    label.addComponent<host::Text>().setText("Start");
    place("Photo", {400, 100}, {200, 100}).addComponent<host::Image>();
    place("Veil", {200, 100}, {100, 100}).addComponent<host::Image>().setRaycastTarget(false);
    host::Node& other = place("Other", {100, 400}, {200, 100});
    other.addComponent<host::Image>();
    other.addComponent<host::Button>();
    place("Cover", {250, 400}, {100, 100}).addComponent<host::Image>();
    host::Node& hidden = place("Hidden", {700, 100}, {200, 100});
    hidden.addComponent<host::Image>();
    hidden.addComponent<host::Button>();
    hidden.setActive(false);
    probe = &f.engine().scene().createNode("Probe").addComponent<SelectionProbe>();
  }
  std::vector<std::string> run(int frames) {
    for (int i = 0; i < frames; ++i) f.engine().runFrame();
    return probe->seen;
  }
  test::UiFixture f;
  SelectionProbe* probe = nullptr;
};

TEST(EventSystem, PressesSelectControlsOrClearTheSelection) {
  struct Case {
    const char* name;
    const char* script;
    std::vector<std::string> seen;  // per frame, as the frame's updates see it
  };
  const Case cases[] = {
      {"press on a button", "1 down 150 150\n2 up\n", {"-", "Start", "Start", "Start"}},
      {"press on the button's label selects the button", "0 down 150 120\n", {"Start", "Start"}},
      {"through a graphic without hit testing", "0 down 250 150\n", {"Start", "Start"}},
      {"press on a plain image clears", "0 down 150 150\n1 up\n2 down 500 150\n", {"Start", "Start", "-"}},
      {"press on empty screen clears", "0 down 150 150\n1 up\n2 down 900 900\n", {"Start", "Start", "-"}},
      {"a graphic drawn over a control takes the press", "0 down 290 450\n", {"-", "-"}},
      {"the uncovered part of that control", "0 down 150 450\n", {"Other", "Other"}},
      {"an inactive button is not there", "0 down 150 150\n1 up\n2 down 800 150\n", {"Start", "Start", "-"}},
      {"hold and release elsewhere keep it",
       "0 down 150 150\n1 move 150 450\n2 move 900 900\n3 up\n",
       {"Start", "Start", "Start", "Start", "Start"}},
      {"the next press moves it", "0 down 150 150\n1 up\n2 down 150 450\n", {"Start", "Start", "Other"}},
      {"press by UI path", "0 down @Other\n", {"Other", "Other"}},
  };
  for (const Case& c : cases) {
    ControlScreen screen(c.script);
    EXPECT_EQ(screen.run(static_cast<int>(c.seen.size())), c.seen) << c.name;
  }
}

TEST(EventSystem, PressedTintShowsOnlyWhileTheSelectingPressIsHeld) {
  ControlScreen screen("0 down 150 150\n2 up\n");
  auto* button = screen.f.root->find("Start")->getComponent<host::Button>();
  std::vector<bool> pressed;
  for (int frame = 0; frame < 4; ++frame) {
    screen.f.engine().runFrame();
    pressed.push_back(button->isPressed());
  }
  EXPECT_EQ(pressed, (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(button->tint(), button->normalColor());
  button->setInteractable(false);
  EXPECT_EQ(button->tint(), button->disabledColor());
}

TEST(EventSystem, ControlThatIsNotInteractableIsSkippedForItsParentControl) {
  ControlScreen screen("0 down 150 150\n");
  host::Node* start = screen.f.root->find("Start");
  host::Node& inner = screen.f.rect("Inner", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, start).node();
  inner.addComponent<host::Image>();
  inner.addComponent<host::Button>().setInteractable(false);
  EXPECT_EQ(screen.run(1), (std::vector<std::string>{"Start"}));
}

TEST(EventSystem, HitTestFollowsRotationAndScale) {
  test::UiFixture f;
  host::UiRect& bar = f.rect("Bar", {0, 0}, {0, 0}, {.5f, .5f}, {500, 500}, {400, 40});
  auto& image = bar.node().addComponent<host::Image>();
  EXPECT_TRUE(image.containsScreenPoint({690, 500}));
  bar.node().setLocalEulerAngles({0, 0, 90});  // now standing upright
  EXPECT_FALSE(image.containsScreenPoint({690, 500}));
  EXPECT_TRUE(image.containsScreenPoint({500, 690}));
  bar.node().setLocalScale({0, 0, 0});  // a shrink motion's first frame: nothing to hit
  EXPECT_FALSE(image.containsScreenPoint({500, 500}));
}

TEST(Slider, ValueStaysInRangeAndFollowsADrag) {
  ControlScreen screen("0 down 600 1050\n1 move 700 1050\n2 move 2000 1050\n");
  host::Node& node = screen.f.rect("Volume", {0, 0}, {0, 0}, {0, 0}, {600, 1000}, {400, 100}).node();
  node.addComponent<host::Image>();
  auto& slider = node.addComponent<host::Slider>();
  host::UiRect& fill = screen.f.rect("Fill", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, &node);
  slider.setMaxValue(10);
  struct Write {
    float value, expected;
  };
  for (const Write w : {Write{5, 5}, Write{11, 10}, Write{-1, 0}, Write{std::nanf(""), 0}}) {
    slider.setValue(w.value);
    EXPECT_EQ(slider.value(), w.expected) << w.value;
  }
  slider.setValue(8);
  slider.setMaxValue(4);  // shrinking the range re-clamps
  EXPECT_EQ(slider.value(), 4);
  slider.setMaxValue(10);
  EXPECT_FLOAT_EQ(fill.anchorMax().x, 0.4f);

  std::vector<float> values;
  for (int frame = 0; frame < 3; ++frame) {
    screen.f.engine().runFrame();
    values.push_back(slider.value());
  }
  EXPECT_EQ(values, (std::vector<float>{0, 2.5f, 10}));
  EXPECT_FLOAT_EQ(fill.screenRect().max.x, 1000);
}

}  // namespace
