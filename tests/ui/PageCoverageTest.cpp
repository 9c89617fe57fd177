// Which parts of a page's picture the view renderer draws.

#include "engine/ui/PageCoverage.h"

#include <gmock/gmock.h>

#include <vector>

namespace {

using kro::vec2i;
using kro::ui::PageCoverage;
using CellRun = PageCoverage::Run;
using testing::ElementsAreArray;
using testing::IsEmpty;

// Positions below are multiples of the cell size plus a few pixels, so the expected rectangles
// move along if that size changes.
constexpr int kCell = PageCoverage::kCellPx;

/// A picture of that size, clear but for the given pixels, each set in one byte only.
std::vector<std::uint8_t> makePicture(vec2i size, const std::vector<std::pair<vec2i, int>>& marks)
{
    // Rows follow each other without padding, four bytes to a pixel. In a picture 10 pixels wide,
    // pixel {2, 1} with channel 3 is byte (1 * 10 + 2) * 4 + 3 = 51.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.x) * size.y * 4, 0);
    // One is the smallest value that is not zero, so a scan that asked for more than that would
    // miss these marks.
    for (const auto& [at, channel] : marks)
        pixels[(static_cast<std::size_t>(at.y) * size.x + at.x) * 4 + channel] = 1;
    return pixels;
}

std::vector<CellRun> scan(vec2i size, const std::vector<std::pair<vec2i, int>>& marks)
{
    PageCoverage coverage;
    coverage.reset(size);
    // The picture is a temporary that is gone after this statement, so the runs read below must
    // not depend on it.
    coverage.scan(makePicture(size, marks).data());
    // Copied, because `coverage` ends with this function.
    return {coverage.getRuns().begin(), coverage.getRuns().end()};
}

TEST(PageCoverage, JoinsCoveredCellsIntoRectanglesAndCutsThemAtTheEdges)
{
    // Four cells across and three down, the last ones cut short.
    const vec2i size(3 * kCell + 5, 2 * kCell + 7);
    EXPECT_THAT(scan(size, {}), IsEmpty());

    struct Case {
        const char* what;
        std::vector<std::pair<vec2i, int>> marks;
        std::vector<CellRun> runs;
    };
    // A run is its first corner and the corner just past its last pixel. The comparison minds the
    // order: by top row, then from left to right. In the third case the marks at x = kCell and 2 *
    // kCell + 3 lie in the neighbouring cells 1 and 2, which gives one run from kCell to 3 *
    // kCell.
    const Case cases[] = {
        {"any channel counts: blue in a premultiplied picture shows even without alpha",
         {{{0, 0}, 0}},
         {{{0, 0}, {kCell, kCell}}}},
        {"the last pixel of a cell", {{{kCell - 1, kCell - 1}, 3}}, {{{0, 0}, {kCell, kCell}}}},
        {"neighbours join, a gap splits",
         {{{kCell, 1}, 1}, {{2 * kCell + 3, kCell - 1}, 2}, {{5, kCell}, 3}, {{2 * kCell, kCell + 2}, 3}},
         {{{kCell, 0}, {3 * kCell, kCell}},
          {{0, kCell}, {kCell, 2 * kCell}},
          {{2 * kCell, kCell}, {3 * kCell, 2 * kCell}}}},
        {"a run with the same span in the row below goes on down; a wider one starts anew",
         {{{1, 0}, 3}, {{2, kCell}, 3}, {{3, 2 * kCell}, 3}, {{kCell, 2 * kCell + 1}, 3}},
         {{{0, 0}, {kCell, 2 * kCell}}, {{0, 2 * kCell}, {2 * kCell, 2 * kCell + 7}}}},
        {"two rectangles side by side go on down each on its own",
         {{{0, 0}, 3}, {{2 * kCell, 0}, 3}, {{0, kCell}, 3}, {{2 * kCell, kCell}, 3}, {{kCell, 2 * kCell}, 3}},
         {{{0, 0}, {kCell, 2 * kCell}},
          {{2 * kCell, 0}, {3 * kCell, 2 * kCell}},
          {{kCell, 2 * kCell}, {2 * kCell, 2 * kCell + 7}}}},
        {"cells at the edges end with the picture",
         {{{3 * kCell + 4, 2 * kCell + 6}, 3}},
         {{{3 * kCell, 2 * kCell}, {3 * kCell + 5, 2 * kCell + 7}}}},
    };
    for (const Case& example : cases)
        EXPECT_THAT(scan(size, example.marks), ElementsAreArray(example.runs)) << example.what;
}

TEST(PageCoverage, ScanningAgainForgetsWhatWasCovered)
{
    const vec2i size(2 * kCell, kCell);
    PageCoverage coverage;
    coverage.reset(size);
    coverage.scan(makePicture(size, {{{0, 0}, 3}}).data());
    // No `reset` comes between the scans: `scan` itself has to drop the earlier runs.
    coverage.scan(makePicture(size, {{{kCell, 0}, 3}}).data());
    EXPECT_THAT(coverage.getRuns(), ElementsAreArray({CellRun{{kCell, 0}, {2 * kCell, kCell}}}));
    coverage.scan(makePicture(size, {}).data());
    EXPECT_THAT(coverage.getRuns(), IsEmpty());
}

} // namespace
