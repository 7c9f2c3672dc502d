// The UI-selection gestures: taps on a button and beside it, drags, long taps.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "game/input/input_setting.h"
#include "host/ui/button.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "host/ui/ui_setup.h"
#include "input_fixture.h"

namespace {

// What the gestures said in one frame, read from a sequence.
struct Sample {
  // The Button fields come from the calls that name the button, the None fields from the calls
  // without a node, which answer for a gesture that began beside it.
  bool tapButton, tapNone, dragButton, dragNone, longButton, longNone;
  friend bool operator==(const Sample&, const Sample&) = default;
};

// A canvas covering the 1080 x 1920 screen with one button: a 100 x 100 square at the centre.
struct InputSettingGestureTest : ::testing::Test {
  // The probe starts here, before a test runs a frame, so samples[n] belongs to the test's frame
  // n, counted from 0. The lambda reads button through this at each sample.
  explicit InputSettingGestureTest(float dt = 0.1f) : f(dt) {
    host::installUi(f.host.engine);
    host::Node& canvas = f.scene().createNode("Canvas");
    canvas.addComponent<host::Canvas>().applyScreen();
    button = &f.scene().createNode("Button", &canvas);
    button->addComponent<host::Image>();
    button->addComponent<host::Button>();
    f.probe<Sample>([this] {
      return Sample{f.input.TapInput(button), f.input.TapInput(), f.input.DrugInput(button),
                    f.input.DrugInput(),      f.input.LongTapInput(button), f.input.LongTapInput()};
    }, &samples);
  }
  // The square spans x 490 to 590 and y 910 to 1010, so kBeside lies 110 pixels beyond its right
  // edge at the same height.
  static constexpr host::Vec2 kOnButton{540, 960};
  static constexpr host::Vec2 kBeside{700, 960};

  input_test::InputFixture f;
  host::Node* button = nullptr;
  std::vector<Sample> samples;
};

// Pointer calls only queue events for the next frame, hence a frame() after each. Sample 0 is the
// press on the button, 1 the release and 2 the press beside it.
TEST_F(InputSettingGestureTest, TapOnTheButtonAndBesideIt) {
  f.pointer.down(kOnButton);
  f.frame();
  f.pointer.up();
  f.frame();
  f.pointer.down(kBeside);
  f.frame();
  ASSERT_EQ(samples.size(), 3u);
  EXPECT_TRUE(samples[0].tapButton);
  EXPECT_FALSE(samples[0].tapNone);
  EXPECT_FALSE(samples[1].tapButton) << "a release is no tap";
  EXPECT_FALSE(samples[2].tapButton);
  EXPECT_TRUE(samples[2].tapNone);
}

TEST_F(InputSettingGestureTest, DragOffTheButtonsFromThePressFrameUpToTheReleaseFrame) {
  f.frame();
  f.pointer.down(kBeside);
  f.frame();
  f.pointer.move(kOnButton);  // moving over a control does not change the selection
  f.frame();
  f.frame();
  f.pointer.up();
  f.frame();
  f.frame();
  std::vector<bool> dragNone, dragButton;
  for (const Sample& s : samples) {
    dragNone.push_back(s.dragNone);
    dragButton.push_back(s.dragButton);
  }
  // Frames 0 to 5 are idle, press, move, hold, release, idle. The drag is on from the press frame
  // and already off in the release frame.
  EXPECT_EQ(dragNone, (std::vector<bool>{false, true, true, true, false, false}));
  EXPECT_EQ(dragButton, (std::vector<bool>(6, false)));
}

// The stream operator gives a failing case a readable name in the test output.
struct LongTapCase {
  float dt;
  int framesHeld;  // the press frame through the release frame
  bool longTap;
  friend std::ostream& operator<<(std::ostream& out, const LongTapCase& c) {
    return out << c.framesHeld << " frames of " << c.dt << " s";
  }
};

class InputSettingLongTap : public InputSettingGestureTest, public ::testing::WithParamInterface<LongTapCase> {
 public:
  // The step length must be known when the engine is built, so it is taken from the parameter in
  // the constructor; GetParam() is already valid there.
  InputSettingLongTap() : InputSettingGestureTest(GetParam().dt) {}
};

TEST_P(InputSettingLongTap, IsAHoldAboveOneAndAHalfSecondsOnTheControlItBeganOn) {
  f.pointer.down(kOnButton);
  // Runs one frame fewer than framesHeld, because the release below takes the last one. With
  // framesHeld 4, the loop runs frames 0 to 2, the release is frame 3 and one idle frame follows:
  // 5 samples.
  for (int frame = 1; frame < GetParam().framesHeld; ++frame) {
    f.frame();
    // The move waits until the press has been handled on the button. A long tap must still count
    // for the button, and longNone must stay false although the pointer is lifted beside it.
    if (frame == 1) f.pointer.move(kBeside);  // lifted beside the button
  }
  f.pointer.up();
  f.frame();
  f.frame();
  ASSERT_EQ(samples.size(), static_cast<std::size_t>(GetParam().framesHeld + 1));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // The gesture may show in this single frame, index framesHeld - 1, neither earlier while the
    // hold is already long enough nor in the idle frame after it.
    const bool releaseFrame = i + 1 == static_cast<std::size_t>(GetParam().framesHeld);
    EXPECT_EQ(samples[i].longButton, releaseFrame && GetParam().longTap) << "frame " << i;
    EXPECT_FALSE(samples[i].longNone) << "frame " << i;
  }
}

// Steps of 0.5 and 0.25 s add up without rounding in binary, so the two 1.5 s cases really hit the
// limit and prove that it is exclusive.
INSTANTIATE_TEST_SUITE_P(Holds, InputSettingLongTap,
                         ::testing::Values(LongTapCase{0.5f, 3, false},   // exactly 1.5 s
                                           LongTapCase{0.25f, 6, false},  // exactly 1.5 s
                                           LongTapCase{0.25f, 7, true},   // 1.75 s
                                           LongTapCase{0.5f, 4, true}));  // 2 s

}  // namespace
