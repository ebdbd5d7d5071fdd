/*
 * Checks the scope objects that time a block or change a setting until the block ends, and the
 * static frame rate and vsync settings. The timing tests give a scope an action that collects its
 * line and move the engine clock by hand, so the text can be compared exactly. The frame rate
 * tests write statics that outlive a test, so their fixture resets them before and after each one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/kit/FramerateController.h"
#include "core/kit/PushState.h"
#include "core/kit/PushStateUtility.h"
#include "core/kit/QualitySetting.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Runner.h"

namespace {

using Korvane::FramerateController;
using Korvane::PushState;
using Korvane::PushStateUtility;
using Korvane::QualitySetting;
using engine::QualitySettings;

class TimingScopes : public ::testing::Test {
 protected:
  // The action keeps a pointer to the fixture, so a scope that uses it must close before the test
  // ends.
  PushStateUtility::LogAction Collect() {
    return [this](const std::string& line) { lines.push_back(line); };
  }
  engine::testing::Runner runner;
  std::vector<std::string> lines;
};

TEST_F(TimingScopes, LogTimeLinesUseTheEngineClock) {
  {
    auto scope = PushStateUtility::LogTime("Bootloading", Collect());
    runner.AdvanceRealtime(1.234);
  }
  {
    auto scope = PushStateUtility::LogTimeAndTicks("Ticks", Collect());
    runner.AdvanceRealtime(0.042);
  }
  // Milliseconds are right-aligned in six columns, hence two spaces before 1234 and four before
  // 42. The 0.042 s also print as 42000000 ticks, so one tick is a nanosecond.
  EXPECT_EQ(lines, (std::vector<std::string>{"  1234ms, 'Bootloading'", "    42ms (42000000 ticks), 'Ticks'"}));
}

TEST_F(TimingScopes, LogTimeAndMemoryShowsTheChangeInMebibytes) {
  {
    // 3 << 20 is 3145728 bytes, or 3 MiB. They are allocated before the scope opens, so freeing
    // them inside shows as -3.00.
    auto held = std::make_unique<std::vector<char>>(std::size_t{3} << 20, 'x');
    auto scope = PushStateUtility::LogTimeAndMemory("Free", Collect());
    held.reset();
  }
  // Declared outside the block so the memory is still held when the scope closes and measures it;
  // 3 << 19 bytes are 1.5 MiB.
  std::unique_ptr<std::vector<char>> kept;
  {
    auto scope = PushStateUtility::LogTimeAndMemory("Gain", Collect());
    kept = std::make_unique<std::vector<char>>(std::size_t{3} << 19, 'y');
  }
  ASSERT_EQ(lines.size(), 2u);
  // "     0ms, -3.00MB, 'Free'": the figure has two decimals and sits between fixed parts.
  auto figure = [](const std::string& line, const std::string& name) {
    const std::string head = "     0ms, ";
    const std::string tail = "MB, '" + name + "'";
    EXPECT_EQ(line.substr(0, head.size()), head) << line;
    EXPECT_EQ(line.substr(line.size() - tail.size()), tail) << line;
    std::string number = line.substr(head.size(), line.size() - head.size() - tail.size());
    // Two decimals put the point third from the end: in "-3.00" that is index 5 - 3 = 2.
    EXPECT_EQ(number[number.size() - 3], '.') << line;
    return std::atof(number.c_str());
  };
  // The tolerance leaves room for small allocations made besides the measured buffer.
  EXPECT_NEAR(figure(lines[0], "Free"), -3.0, 0.05);
  EXPECT_NEAR(figure(lines[1], "Gain"), 1.5, 0.05);
}

TEST_F(TimingScopes, WithoutALogActionTheLineIsDropped) {
  engine::testing::LogCapture cap;
  {
    auto a = PushStateUtility::LogTime("Bootloading");
    auto b = PushStateUtility::LogTimeAndTicks("b");
    auto c = PushStateUtility::LogTimeAndMemory("c");
    runner.AdvanceRealtime(0.5);
  }
  // Without an action the lines must not end up in the engine log either.
  EXPECT_TRUE(cap.Entries().empty());
}

TEST_F(TimingScopes, ScopesCloseOnceAlsoWhenAnExceptionLeavesTheBlock) {
  try {
    auto scope = PushStateUtility::LogTime("Failing", Collect());
    throw std::runtime_error("load failed");
  } catch (const std::runtime_error&) {
  }
  // The scope's destructor ran while the exception left the block, so the line is already there.
  ASSERT_EQ(lines.size(), 1u);

  int value = 1;
  std::vector<std::string> order;
  {
    // Applies 5 through the setter at once and hands the first argument, 1, to the same setter on
    // closing.
    PushState<int> temp(value, 5, [&](int v) { value = v; });
    EXPECT_EQ(value, 5);
    PushState<> actions([&] { order.push_back("start"); }, [&] { order.push_back("end"); });
    actions.Dispose();
    // Neither this call nor the destructor at the block's end may run the end action again, so
    // "end" appears once.
    actions.Dispose();
  }
  EXPECT_EQ(value, 1);
  EXPECT_EQ(order, (std::vector<std::string>{"start", "end"}));
}

class FrameRatePolicy : public ::testing::Test {
 protected:
  void SetUp() override { Restore(); }
  void TearDown() override { Restore(); }
  static void Restore() {
    QualitySetting::SetTargetFrameRate(60, 30);
    QualitySetting::dynamicFPSEnable = true;
    FramerateController::automatic = false;
    // Resets only the remembered count. The engine's own count is separate, so tests that depend
    // on it set it themselves.
    FramerateController::virtualVsyncCount = 1;
  }
  engine::testing::Runner runner;
};

TEST_F(FrameRatePolicy, StoredRatesApplyOnlyWhenAsked) {
  // 45 matches none of the stored rates, so it would be seen to change if storing alone applied
  // them.
  engine::Application::set_targetFrameRate(45);
  QualitySetting::SetTargetFrameRate(120, 120);
  EXPECT_EQ(engine::Application::targetFrameRate(), 45);
  QualitySetting::HighFrameRate();
  EXPECT_EQ(engine::Application::targetFrameRate(), 120);
  QualitySetting::SetTargetFrameRate(60, 30);
  QualitySetting::LowFrameRate();
  EXPECT_EQ(engine::Application::targetFrameRate(), 30);
}

TEST_F(FrameRatePolicy, VirtualVSyncCountIsWrittenOnlyWhenItChanges) {
  // Makes the engine disagree with the remembered 1, so a write of 1 would show.
  QualitySettings::set_vSyncCount(0);
  EXPECT_EQ(FramerateController::SetVSyncCount(1), 1);  // already remembered: engine untouched
  EXPECT_EQ(FramerateController::GetRealVSyncCount(), 0);

  // The answer is the count remembered before the call, not the new one.
  EXPECT_EQ(FramerateController::SetVSyncCount(2), 1);
  EXPECT_EQ(QualitySettings::vSyncCount(), 2);
  EXPECT_EQ(FramerateController::GetVirtualVSyncCount(), 2);

  // Set behind the controller's back, so its remembered 2 is out of date until the component
  // starts.
  QualitySettings::set_vSyncCount(3);
  engine::GameObject::Create("Fps")->AddComponent<FramerateController>();
  runner.Frame();
  EXPECT_EQ(FramerateController::GetVirtualVSyncCount(), 3);  // taken from the engine at start
}

TEST_F(FrameRatePolicy, VSyncOffRestoresTheRememberedCountNotTheEngines) {
  FramerateController::virtualVsyncCount = 2;
  FramerateController::automatic = true;
  // Differs from the remembered 2, so the check after the scope shows which of the two came back.
  QualitySettings::set_vSyncCount(3);
  {
    auto scope = PushStateUtility::VSyncOff();
    EXPECT_EQ(QualitySettings::vSyncCount(), 0);
    EXPECT_EQ(FramerateController::virtualVsyncCount, 0);
    EXPECT_FALSE(FramerateController::automatic);
  }
  EXPECT_EQ(QualitySettings::vSyncCount(), 2);
  EXPECT_EQ(FramerateController::virtualVsyncCount, 2);
  EXPECT_TRUE(FramerateController::automatic);
}

TEST_F(FrameRatePolicy, CaptureFrameRateAnswersThePreviousValue) {
  EXPECT_EQ(FramerateController::SetCaptureFrameRate(25), 0);
  EXPECT_EQ(FramerateController::GetCaptureFrameRate(), 25);
  EXPECT_EQ(FramerateController::SetCaptureFrameRate(0), 25);
}

}  // namespace
