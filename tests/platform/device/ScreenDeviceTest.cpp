/*
 * Checks the screen size and the device description, which are reached through static functions
 * and so carry over from one test to the next. Each test therefore resets what it set, and the
 * device test expects to start from an unset device.
 */
#include <gtest/gtest.h>

#include "platform/Log.hpp"
#include "platform/device/Device.hpp"
#include "platform/device/Screen.hpp"

namespace {

using namespace Platform;

TEST(Screen, RefusesSizesBelowOnePixelAndKeepsThePreviousOne) {
  Screen::setSize(720, 1280);
  for (auto [w, h] : {std::pair{0, 100}, std::pair{100, 0}, std::pair{-5, 10}}) {
    Log::Capture log;
    EXPECT_FALSE(Screen::setSize(w, h));
    EXPECT_EQ(log.countContaining("Screen: size"), 1u);
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::height(), 1280);
  }
  // Reset goes back to the default 1080 by 1920, not to the size set before.
  Screen::resetSize();
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_EQ(Screen::height(), 1920);
}

TEST(Device, ReportsWhatTheHostSetAndNeverAnEmptyText) {
  EXPECT_EQ(Device::kind(), DeviceKind::Unknown);
  // The empty name is what matters here: it reads back as "Unknown", while the model given beside
  // it is kept.
  Device::set({DeviceKind::Handheld, "Pixel 7", ""});
  EXPECT_EQ(toString(Device::kind()), "Handheld");
  EXPECT_EQ(Device::model(), "Pixel 7");
  EXPECT_EQ(Device::name(), "Unknown");
  Device::reset();
  EXPECT_EQ(Device::model(), "Unknown");

  DeviceInfo os = Device::fromOperatingSystem();
  EXPECT_EQ(os.kind, DeviceKind::Desktop);
  EXPECT_FALSE(os.model.empty());
  EXPECT_FALSE(os.name.empty());
}

}  // namespace
