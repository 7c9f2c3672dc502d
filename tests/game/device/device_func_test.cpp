// Vibration: the log line always, the buzz only on a device that has a motor.

#include "game/device/device_func.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/phone_run.h"

namespace {

using game::DeviceFunc;
using VibrateType = DeviceFunc::VibrateType;
using testing::ElementsAre;

TEST(DeviceFunc, VibrateLogsThenBuzzesForTheKindsLength) {
  struct Case {
    VibrateType type;
    bool hasMotor;
    std::string line;
    std::vector<std::int32_t> durations;
  };
  const Case cases[] = {
      {VibrateType::Short, true, "0\tVibrate(Short)", {50}},
      {VibrateType::Long, true, "0\tVibrate(Long)", {500}},
      {VibrateType::Long, false, "0\tVibrate(Long)", {}},
      {static_cast<VibrateType>(2), true, "0\tVibrate(2)", {}},
      {static_cast<VibrateType>(-1), true, "0\tVibrate(-1)", {}},
  };
  for (const Case& c : cases) {
    test::PhoneRun run;
    run.phone().vibrator.setHasMotor(c.hasMotor);
    DeviceFunc::Vibrate(c.type);
    EXPECT_THAT(run.lines(), ElementsAre(c.line));
    EXPECT_EQ(run.phone().vibrator.durations(), c.durations) << c.line;
  }
}

TEST(DeviceFunc, DesktopRunsOnlyLog) {
  test::PhoneRun run(host::PlatformKind::Desktop);
  DeviceFunc::Vibrate(VibrateType::Long);
  EXPECT_THAT(run.lines(), ElementsAre("0\tVibrate(Long)"));
}

}  // namespace
