/*
 * Moves a TimeManager by hand-set clock steps and checks its clocks, frame rate and timers. Timers
 * append a letter to a string when they fire, so its contents show both how often and in what
 * order they ran. The fixture's first update has already happened at time 0, which makes the first
 * step frame 2.
 */
#include "tests/time/support/ManualClock.h"

#include <gtest/gtest.h>

#include <limits>

namespace kro::time {
namespace {

using namespace std::chrono_literals;

struct TimeManagerTest : testing::Test, test::SteppedTime {
    void add(TimerClock clock, std::uint32_t due, char name)
    {
        time.addTimer(clock, due, [this, name] { fired += name; });
    }

    TimeManager& time = getManager();
    std::string fired;
};

TEST_F(TimeManagerTest, VirtualTimeFollowsTheSpeed)
{
    step(100ms);
    time.setSpeed(2);
    step(250'900us);
    // 100 + 250.9 = 350.9 ms real and 100 + 2 * 250.9 = 601.8 ms virtual, both cut to whole
    // milliseconds.
    EXPECT_EQ(time.getRealMilliseconds(), 350U);
    EXPECT_EQ(time.getVirtualMilliseconds(), 601U);
    EXPECT_FLOAT_EQ(time.getDelta(), 0.2509F);

    time.setSpeed(0);
    time.setSpeed(std::numeric_limits<float>::quiet_NaN());
    step(1s);
    EXPECT_FLOAT_EQ(time.getVirtualSeconds(), 0.6018F);

    getClock().advance(1s);
    EXPECT_FLOAT_EQ(time.getExactSeconds() - time.getRealSeconds(), 1);
    // Brings real time up to the clock without counting a frame: 350.9 + 1000 + 1000 ms, still
    // frame 4.
    time.catchUp();
    EXPECT_EQ(time.getFrameCount(), 4U);
    EXPECT_EQ(time.getRealMilliseconds(), 2350U);
}

TEST_F(TimeManagerTest, ShortFramesStillCountAfterDays)
{
    // Near 360000 s a float has steps of about 0.03 s, so a float sum would lose frames of 3 ms.
    step(100h);
    const std::uint32_t start = time.getVirtualMilliseconds();
    for (int frame = 0; frame < 1000; ++frame)
        step(3ms);
    EXPECT_EQ(time.getVirtualMilliseconds() - start, 3000U);
    EXPECT_FLOAT_EQ(time.getDelta(), 0.003F);
}

TEST_F(TimeManagerTest, FrameRateChangesOncePerSecond)
{
    for (int frame = 0; frame < 49; ++frame)
        step(20ms);
    EXPECT_EQ(time.getFramesPerSecond(), 1);
    step(20ms);
    EXPECT_EQ(time.getFramesPerSecond(), 50);
}

TEST_F(TimeManagerTest, TimersFireOnceInOrderOnTheirOwnClock)
{
    time.setSpeed(2);
    add(TimerClock::Rounds, 1, 'r');
    add(TimerClock::RealMilliseconds, 100, 't');
    add(TimerClock::VirtualMilliseconds, 100, 'v');
    add(TimerClock::Frames, 4, 'f');
    add(TimerClock::RealMilliseconds, 0, 'p');
    EXPECT_EQ(fired, "");
    step(50ms);
    // Virtual time is at 100, real time at 50. The two due timers fire in the order they were
    // added, not by due time.
    EXPECT_EQ(fired, "vp");
    step(49ms);
    EXPECT_EQ(fired, "vp");
    time.setRound(1);
    step(1ms);
    step(1s);
    EXPECT_EQ(fired, "vprtf");
}

TEST_F(TimeManagerTest, TimerAddedByATimerWaitsForTheNextUpdate)
{
    time.addTimer(TimerClock::Frames, 0, [this] { add(TimerClock::Frames, 0, 'b'); });
    add(TimerClock::Frames, 3, 'a');
    step(1ms);
    // The outer timer ran in frame 2, and the one it added waits although it is due. In frame 3
    // 'a', added earlier, goes first.
    EXPECT_EQ(fired, "");
    step(1ms);
    EXPECT_EQ(fired, "ab");
}

TEST_F(TimeManagerTest, FiringAllFromInsideATimerFiresEachOtherOnce)
{
    add(TimerClock::Rounds, 9, 'a');
    time.addTimer(TimerClock::Frames, 0, [this] {
        add(TimerClock::Rounds, 9, 'c');
        time.fireAllTimers();
        add(TimerClock::Frames, 0, 'd');
    });
    add(TimerClock::Frames, 0, 'b');
    step(1ms);
    // fireAllTimers ran a, b and c, though b was due in this update anyway; d was added after it
    // and waits.
    EXPECT_EQ(fired, "abc");
    time.setRound(9);
    step(1ms);
    EXPECT_EQ(fired, "abcd");
}

} // namespace
} // namespace kro::time
