#pragma once

#include "engine/tools/Vector.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kro::ui {

/// Where a page's picture shows anything: cells of a fixed size that hold at least one pixel that is not fully
/// transparent, joined into runs along each row of cells, and runs that span the same columns in neighbouring rows
/// into one rectangle. A page over a map is mostly clear, and what the view renderer leaves out there costs no
/// fragment. Small cells follow text and borders closely; the rectangles keep their count, and the diagonals along
/// which the rasteriser shades blocks twice, low.
class PageCoverage {
public:
    static constexpr int kCellPx = 8;

    /// A rectangle of the picture, in pixels from its top left corner.
    struct Run {
        vec2i min{0, 0};
        vec2i max{0, 0};

        friend bool operator==(const Run&, const Run&) = default;
    };

    /// Makes room for pictures of this size, so that scanning one allocates nothing. Until the first scan nothing
    /// is covered.
    void reset(vec2i pictureSize);
    /// The picture is premultiplied BGRA, rows tightly packed, of the size given to `reset`.
    void scan(const std::uint8_t* pixels);

    /// By their top row, then from left to right; cut at the picture's edges.
    [[nodiscard]] std::span<const Run> getRuns() const { return m_runs; }

private:
    [[nodiscard]] vec2i getCellCount() const;
    void markRow(const std::uint8_t* row, int cellRow);
    void collectRuns();

    vec2i m_size{0, 0};
    std::vector<bool> m_isCovered;
    std::vector<Run> m_runs;
    /// The runs that end at the row above and at this one, as indices into `m_runs`, from left to right.
    std::vector<std::size_t> m_endingAbove;
    std::vector<std::size_t> m_endingHere;
};

} // namespace kro::ui
