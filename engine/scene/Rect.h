#pragma once

#include "engine/tools/Vector.h"

#include <algorithm>

namespace kro::scene {

/// An upright rectangle; y grows upwards. Edges that touch count as overlapping and as contained.
struct Rect {
    float minX = 0;
    float maxX = 0;
    float minY = 0;
    float maxY = 0;

    [[nodiscard]] static Rect around(vec2f centre, vec2f halfSize)
    {
        return {centre.x - halfSize.x, centre.x + halfSize.x, centre.y - halfSize.y, centre.y + halfSize.y};
    }

    [[nodiscard]] vec2f getSize() const { return {maxX - minX, maxY - minY}; }

    [[nodiscard]] Rect movedBy(vec2f offset) const
    {
        return {minX + offset.x, maxX + offset.x, minY + offset.y, maxY + offset.y};
    }

    /// The smallest rectangle that holds both.
    [[nodiscard]] Rect grownBy(vec2f margin) const
    {
        return {minX - margin.x, maxX + margin.x, minY - margin.y, maxY + margin.y};
    }

    [[nodiscard]] Rect joinedWith(const Rect& other) const
    {
        return {std::min(minX, other.minX), std::max(maxX, other.maxX), std::min(minY, other.minY),
                std::max(maxY, other.maxY)};
    }

    [[nodiscard]] bool overlaps(const Rect& other) const
    {
        return minX <= other.maxX && other.minX <= maxX && minY <= other.maxY && other.minY <= maxY;
    }

    [[nodiscard]] bool contains(const Rect& other) const
    {
        return minX <= other.minX && other.maxX <= maxX && minY <= other.minY && other.maxY <= maxY;
    }

    /// A point on an edge is not surrounded.
    [[nodiscard]] bool surrounds(vec2f point) const
    {
        return minX < point.x && point.x < maxX && minY < point.y && point.y < maxY;
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace kro::scene
