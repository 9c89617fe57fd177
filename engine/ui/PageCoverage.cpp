#include "engine/ui/PageCoverage.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cstring>

namespace kro::ui {

void PageCoverage::reset(vec2i pictureSize)
{
    m_size = glm::max(pictureSize, vec2i(0, 0));
    const vec2i cells = getCellCount();
    m_isCovered.assign(static_cast<std::size_t>(cells.x) * static_cast<std::size_t>(cells.y), false);
    m_runs.clear();
    // Every other cell of a row is the most that can be a run of its own.
    const auto runsInARow = static_cast<std::size_t>((cells.x + 1) / 2);
    m_runs.reserve(runsInARow * static_cast<std::size_t>(cells.y));
    m_endingAbove.reserve(runsInARow);
    m_endingHere.reserve(runsInARow);
}

vec2i PageCoverage::getCellCount() const
{
    return (m_size + (kCellPx - 1)) / kCellPx;
}

void PageCoverage::scan(const std::uint8_t* pixels)
{
    std::fill(m_isCovered.begin(), m_isCovered.end(), false);
    for (int y = 0; y < m_size.y; ++y)
        markRow(pixels + static_cast<std::size_t>(y) * m_size.x * 4, y / kCellPx);
    collectRuns();
}

void PageCoverage::markRow(const std::uint8_t* row, int cellRow)
{
    const int cellsAcross = getCellCount().x;
    for (int cell = 0; cell < cellsAcross; ++cell) {
        const std::size_t index = static_cast<std::size_t>(cellRow) * cellsAcross + cell;
        if (m_isCovered[index])
            continue;
        const int first = cell * kCellPx;
        const int end = std::min(first + kCellPx, m_size.x);
        // Premultiplied, a clear pixel is all zero, and a pixel with any colour changes the picture. No early exit,
        // so that the loop runs on vectors.
        std::uint32_t bits = 0;
        for (int x = first; x < end; ++x) {
            std::uint32_t pixel = 0;
            std::memcpy(&pixel, row + static_cast<std::size_t>(x) * 4, sizeof pixel);
            bits |= pixel;
        }
        m_isCovered[index] = bits != 0;
    }
}

void PageCoverage::collectRuns()
{
    m_runs.clear();
    m_endingAbove.clear();
    const vec2i cells = getCellCount();
    for (int cellRow = 0; cellRow < cells.y; ++cellRow) {
        m_endingHere.clear();
        auto above = m_endingAbove.begin();
        for (int cell = 0; cell < cells.x;) {
            const auto isCovered = [&](int at) {
                return m_isCovered[static_cast<std::size_t>(cellRow) * cells.x + at];
            };
            if (!isCovered(cell)) {
                ++cell;
                continue;
            }
            const int first = cell;
            while (cell < cells.x && isCovered(cell))
                ++cell;
            const Run run{.min = {first * kCellPx, cellRow * kCellPx},
                          .max = glm::min(vec2i(cell, cellRow + 1) * kCellPx, m_size)};

            // Both rows go from left to right, so the run above that could go on lies at or after the last one.
            while (above != m_endingAbove.end() && m_runs[*above].min.x < run.min.x)
                ++above;
            if (above != m_endingAbove.end() && m_runs[*above].min.x == run.min.x &&
                m_runs[*above].max.x == run.max.x) {
                m_runs[*above].max.y = run.max.y;
                m_endingHere.push_back(*above);
            } else {
                m_endingHere.push_back(m_runs.size());
                m_runs.push_back(run);
            }
        }
        std::swap(m_endingAbove, m_endingHere);
    }
}

} // namespace kro::ui
