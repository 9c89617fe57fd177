#pragma once

#include "engine/tools/Vector.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace kro::scene::layer {

/// One cell for each tile, stored column by column and addressed by axial coordinates.
///
/// Column c holds `height` rows from -(c / stride) upwards; with stride 0 every column starts at row 0.
template <class Cell>
class TileGrid {
public:
    TileGrid() = default;

    /// Neither the size nor the stride may be negative.
    TileGrid(vec2i size, std::int32_t stride)
        : m_cells(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y))
        , m_size(size)
    {
        assert(size.x >= 0 && size.y >= 0);
        setLayout(stride);
    }

    [[nodiscard]] vec2i getSize() const { return m_size; }
    [[nodiscard]] std::int32_t getStride() const { return m_stride; }
    [[nodiscard]] std::size_t getCellCount() const { return m_cells.size(); }

    /// Cells keep their place in their column, so their rows change.
    void setLayout(std::int32_t stride)
    {
        assert(stride >= 0);
        m_stride = stride;
        m_firstRows.resize(static_cast<std::size_t>(m_size.x));
        for (std::int32_t column = 0; column < m_size.x; ++column)
            m_firstRows[static_cast<std::size_t>(column)] = stride == 0 ? 0 : -(column / stride);
    }

    /// Keeps the cells that remain and makes default ones for the rest. Returns the former grid with the cells that
    /// were cut away, so that the caller decides when they are destroyed.
    TileGrid resize(vec2i size)
    {
        TileGrid former = std::exchange(*this, TileGrid(size, m_stride));
        takeCellsFrom(former);
        return former;
    }

    /// Moves in every cell that both grids have a place for.
    void takeCellsFrom(TileGrid& other)
    {
        const std::int32_t rows = std::min(m_size.y, other.m_size.y);
        for (std::int32_t column = 0; column < std::min(m_size.x, other.m_size.x); ++column) {
            const auto source = other.m_cells.begin() + std::ptrdiff_t{column} * other.m_size.y;
            std::move(source, source + rows, m_cells.begin() + std::ptrdiff_t{column} * m_size.y);
        }
    }

    /// For a grid that points to a tile in every cell: tells each where it lies.
    void assignCoordinates()
    {
        for (std::size_t i = 0; i < m_cells.size(); ++i)
            m_cells[i]->m_coords = toCoords(i);
    }

    /// Takes any coordinates.
    [[nodiscard]] bool isValid(vec2i coords) const
    {
        if (coords.x < 0 || coords.x >= m_size.x)
            return false;
        const std::int32_t firstRow = getFirstRow(coords.x);
        return coords.y >= firstRow && coords.y < firstRow + m_size.y;
    }

    /// The nearest column, then the nearest row in it. An empty grid gives coordinates that are not valid.
    [[nodiscard]] vec2i clamp(vec2i coords) const
    {
        if (m_cells.empty())
            return {0, 0};
        const std::int32_t column = std::clamp(coords.x, 0, m_size.x - 1);
        const std::int32_t firstRow = getFirstRow(column);
        return {column, std::clamp(coords.y, firstRow, firstRow + m_size.y - 1)};
    }

    /// The place of valid coordinates in the order of iteration, and back.
    [[nodiscard]] std::size_t toIndex(vec2i coords) const
    {
        assert(isValid(coords));
        return static_cast<std::size_t>(coords.x * m_size.y + coords.y - getFirstRow(coords.x));
    }

    [[nodiscard]] vec2i toCoords(std::size_t index) const
    {
        const auto place = static_cast<std::int32_t>(index);
        const std::int32_t column = place / m_size.y;
        return {column, place % m_size.y + getFirstRow(column)};
    }

    /// Null outside the grid.
    [[nodiscard]] Cell* find(vec2i coords) { return isValid(coords) ? &m_cells[toIndex(coords)] : nullptr; }
    [[nodiscard]] const Cell* find(vec2i coords) const { return isValid(coords) ? &m_cells[toIndex(coords)] : nullptr; }

    [[nodiscard]] Cell& operator[](std::size_t index) { return m_cells[index]; }
    [[nodiscard]] const Cell& operator[](std::size_t index) const { return m_cells[index]; }

    [[nodiscard]] auto begin() { return m_cells.begin(); }
    [[nodiscard]] auto end() { return m_cells.end(); }
    [[nodiscard]] auto begin() const { return m_cells.begin(); }
    [[nodiscard]] auto end() const { return m_cells.end(); }

private:
    [[nodiscard]] std::int32_t getFirstRow(std::int32_t column) const
    {
        return m_firstRows[static_cast<std::size_t>(column)];
    }

    std::vector<Cell> m_cells;
    // A table, because a division for every look-up shows in the walks and in the terrain pass.
    std::vector<std::int32_t> m_firstRows;
    vec2i m_size{};
    std::int32_t m_stride = 0;
};

} // namespace kro::scene::layer
