#pragma once

// Tiles are addressed by axial coordinates (column, row). World y grows upwards, and so do the rows.

#include "engine/tools/Vector.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace kro::scene::hex {

/// Clockwise from the top, as an unflipped camera shows them.
enum Direction : std::uint8_t { North, NorthEast, SouthEast, South, SouthWest, NorthWest };

constexpr int kDirectionCount = 6;
constexpr std::array<Direction, kDirectionCount> kDirections{North, NorthEast, SouthEast, South, SouthWest, NorthWest};
constexpr std::array<vec2i, kDirectionCount> kOffsets{{{0, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, 0}, {-1, 1}}};

/// Bit d of a direction mask stands for direction d.
constexpr std::uint32_t kAllDirections = (1U << kDirectionCount) - 1;

/// The rows of a hex grid start one lower every second column, which keeps its outline rectangular.
constexpr std::int32_t kGridStride = 2;

/// The distance between two columns, in tile widths.
constexpr float kColumnStep = 0.75F;

/// Turns clockwise by `steps`, from 0 to 6.
[[nodiscard]] constexpr Direction turn(Direction direction, int steps)
{
    return static_cast<Direction>((direction + steps) % kDirectionCount);
}

[[nodiscard]] constexpr Direction opposite(Direction direction)
{
    return turn(direction, kDirectionCount / 2);
}

/// In steps; saturates.
[[nodiscard]] inline std::int32_t distance(vec2i a, vec2i b)
{
    const std::int64_t columns = std::int64_t{a.x} - b.x;
    const std::int64_t rows = std::int64_t{a.y} - b.y;
    const std::int64_t steps = std::max({std::abs(columns), std::abs(rows), std::abs(columns + rows)});
    return static_cast<std::int32_t>(std::min<std::int64_t>(steps, std::numeric_limits<std::int32_t>::max()));
}

} // namespace kro::scene::hex
