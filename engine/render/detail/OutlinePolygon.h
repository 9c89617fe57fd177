#pragma once

// The convex polygons of which outlines are made while they are searched for, and what each costs to shade.

#include "engine/render/Outline.h"

#include <array>
#include <cstddef>
#include <limits>
#include <span>

namespace kro::render::detail {

/// A convex polygon cut by the half-plane n · p ≤ limit.
struct Polygon {
    std::array<vec2f, Outline::kMaxCorners + 1> corners{};
    std::size_t count = 0;

    void clip(vec2f normal, float limit);

    void push(vec2f corner)
    {
        if (count < corners.size())
            corners[count++] = corner;
    }
};

/// What a polygon costs to shade, in texels, on a rasteriser that shades whole blocks of 4 x 4 pixels: its area,
/// half a block along its border, and along every inner edge the blocks that both triangles beside it shade. Drawn
/// magnified, the area grows with the square of the scale and the edges only with the scale, so the area weighs by
/// the least scale that the polygon is chosen for.
constexpr float kBorderCostPerTexel = 1;
constexpr float kInnerEdgeCostPerTexel = 4;

/// A box from its top left to its bottom right corner.
[[nodiscard]] Polygon makeBox(vec2f low, vec2f high);
/// The corners, in texels, without repeats.
[[nodiscard]] Polygon dropRepeats(const Polygon& polygon);
/// What a polygon costs to shade; one that cannot be drawn costs without end. One that costs `bound` or more may be
/// said to cost less than it does, but never less than `bound`.
[[nodiscard]] float getCost(const Polygon& polygon, float areaWeight,
                            float bound = std::numeric_limits<float>::infinity());
/// The pieces, in texels, one after the other, each cut into triangles with the shortest inner edges.
[[nodiscard]] Outline toOutline(std::span<const Polygon> pieces, vec2f textureSize, float areaWeight);

} // namespace kro::render::detail
