/*
 * Checks the arithmetic that centres a framed window in a screen area and shrinks it where it does
 * not fit, without opening a window.
 */
#include "engine/platform/WindowPlacement.h"

#include <gtest/gtest.h>

#include <ostream>

namespace kro::platform {

// GoogleTest finds this by the namespace of its argument, so it must stay outside the unnamed
// namespace.
void PrintTo(const WindowPlacement& placement, std::ostream* out)
{
    *out << placement.width << 'x' << placement.height << " at " << placement.x << ',' << placement.y;
}

namespace {

constexpr ScreenArea kFullHd{.width = 1920, .height = 1080};
/// Borders of one pixel and a title bar of twenty, as a common window manager draws them.
constexpr FrameExtents kTitled{.left = 1, .right = 1, .top = 20, .bottom = 1};

TEST(WindowPlacement, TheFramedWindowIsCentredInItsAreaAndShrinksOnlyWhereItDoesNotFit)
{
    struct Case {
        const char* what;
        std::uint32_t width;
        std::uint32_t height;
        ScreenArea area;
        FrameExtents frame;
        WindowPlacement expected;
    };
    // The position is that of the frame's outer corner, rounded down. In the first case the frame
    // makes it 1282 by 741, so x = (1920 - 1282) / 2 = 319 and y = 339 / 2 = 169. In the last, 10
    // - 36 rows would be negative, and the height stops at 1.
    const Case cases[] = {
        {"fits, frame included in the centring", 1280, 720, kFullHd, kTitled, {319, 169, 1280, 720}},
        {"the desktop's own size loses what the frame takes", 1920, 1080, kFullHd, kTitled, {0, 0, 1918, 1059}},
        {"a panel above moves the area", 1600, 900, {0, 30, 1920, 1050}, kTitled, {159, 94, 1600, 900}},
        {"a larger screen's size shrinks to a smaller one", 2560, 1440, kFullHd, {}, {0, 0, 1920, 1080}},
        {"too tall only keeps its width", 1000, 1200, kFullHd, {}, {460, 0, 1000, 1080}},
        {"an area smaller than the frame still gives a window", 640, 480, {5, 7, 10, 10}, {4, 4, 32, 4}, {5, 7, 2, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(placeWindow(c.width, c.height, c.area, c.frame), c.expected) << c.what;
}

} // namespace
} // namespace kro::platform
