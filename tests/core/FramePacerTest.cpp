/*
 * Checks how long the pacer tells a frame to sleep, given the display's rate, the work recorded so
 * far and the video mode.
 */
#include "engine/core/FramePacer.h"

#include <gtest/gtest.h>

namespace kro {

using namespace std::chrono_literals;

TEST(FramePacer, SleepsWhatTheAverageFrameLeavesOfTheBudget)
{
    const VideoMode synced(1920, 1080, 32, true, true, false);
    const VideoMode unsynced(1920, 1080, 32, true, false, true);
    EXPECT_EQ(FramePacer(50).getSleep(synced, true, false), 4ms);

    // A display that cannot tell its rate counts as 60 Hz.
    FramePacer pacer(0);
    // Only synced work counts, and there is no sleep until 16 such frames are recorded. Work of 2
    // and 8 ms averages 5 ms, and 1000 / 60 - 5 = 11.67 is cut to 11 ms; with the 100 ms frames
    // included, nothing would be left.
    for (int frame = 0; frame < 16; ++frame) {
        EXPECT_EQ(pacer.getSleep(synced, true, true), 0ms);
        pacer.recordWork(unsynced, 100ms);
        pacer.recordWork(synced, frame % 2 == 0 ? 2ms : 8ms);
    }
    EXPECT_EQ(pacer.getSleep(synced, true, true), 11ms);
    EXPECT_EQ(pacer.getSleep(synced, false, true), 0ms);
    EXPECT_EQ(pacer.getSleep(VideoMode(), true, true), 0ms);
    EXPECT_EQ(pacer.getSleep(unsynced, true, false), 8ms);
}

} // namespace kro
