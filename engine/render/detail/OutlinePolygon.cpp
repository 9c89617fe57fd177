#include "engine/render/detail/OutlinePolygon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kro::render::detail {
namespace {

float getTaxicabLength(vec2f from, vec2f to)
{
    return std::abs(to.x - from.x) + std::abs(to.y - from.y);
}

/// Twice the signed area of the triangle.
float getTwiceArea(vec2f a, vec2f b, vec2f c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

/// What a polygon costs to shade without its inner edges: no triangulation costs less.
float getCostOfBorder(const Polygon& polygon, float areaWeight)
{
    float area = 0;
    float border = 0;
    for (std::size_t i = 0; i < polygon.count; ++i) {
        const vec2f a = polygon.corners[i];
        const vec2f b = polygon.corners[(i + 1) % polygon.count];
        area += a.x * b.y - a.y * b.x;
        border += getTaxicabLength(a, b);
    }
    return areaWeight * std::abs(area) / 2 + kBorderCostPerTexel * border;
}

/// Splits the polygon into triangles whose inner edges are as short as can be, as blocks along them cost twice, and
/// writes their corners, if asked. None is flat: where a seam puts corners in a row, a flat triangle could turn over
/// when the corners are rounded and cover what its neighbours cover. Returns what the polygon costs to shade, from
/// `costOfBorder`, getCostOfBorder's; where that is already not below `bound`, returns it without triangulating.
float triangulate(const Polygon& polygon, float costOfBorder, std::uint8_t* triangles,
                  float bound = std::numeric_limits<float>::infinity())
{
    constexpr float kNone = std::numeric_limits<float>::infinity();
    if (!(costOfBorder < bound))
        return costOfBorder;
    const std::size_t count = polygon.count;
    const auto& at = polygon.corners;
    // cost[i][j]: the least length of inner edges that cuts the corners i to j into triangles, j − i ≥ 2; of
    // neighbours, 0. Only those entries are filled, and read.
    std::array<std::array<float, Outline::kMaxCorners>, Outline::kMaxCorners> cost;
    std::array<std::array<std::uint8_t, Outline::kMaxCorners>, Outline::kMaxCorners> apex;
    // inner[i][j]: the length of the inner edge from corner i to j, j − i ≥ 2; of a side, none.
    std::array<std::array<float, Outline::kMaxCorners>, Outline::kMaxCorners> inner;
    for (std::size_t i = 0; i + 1 < count; ++i) {
        cost[i][i + 1] = 0;
        inner[i][i + 1] = 0;
        for (std::size_t j = i + 2; j < count; ++j)
            inner[i][j] = getTaxicabLength(at[i], at[j]);
    }
    for (std::size_t span = 2; span < count; ++span) {
        for (std::size_t i = 0; i + span < count; ++i) {
            const std::size_t j = i + span;
            cost[i][j] = kNone;
            for (std::size_t k = i + 1; k < j; ++k) {
                if (getTwiceArea(at[i], at[k], at[j]) == 0)
                    continue;
                const float total = cost[i][k] + cost[k][j] + (inner[i][k] + inner[k][j]);
                if (total < cost[i][j]) {
                    cost[i][j] = total;
                    apex[i][j] = static_cast<std::uint8_t>(k);
                }
            }
        }
    }
    if (cost[0][count - 1] == kNone)
        return kNone;
    if (!triangles)
        return costOfBorder + kInnerEdgeCostPerTexel * cost[0][count - 1];

    std::size_t written = 0;
    const auto emit = [&](auto& self, std::size_t i, std::size_t j) -> void {
        if (j - i < 2)
            return;
        const std::size_t k = apex[i][j];
        for (const std::size_t corner : {i, k, j})
            triangles[written++] = static_cast<std::uint8_t>(corner);
        self(self, i, k);
        self(self, k, j);
    };
    emit(emit, 0, count - 1);
    return costOfBorder + kInnerEdgeCostPerTexel * cost[0][count - 1];
}

} // namespace

void Polygon::clip(vec2f normal, float limit)
{
    std::array<float, Outline::kMaxCorners + 1> distances;
    bool cuts = false;
    for (std::size_t i = 0; i < count; ++i) {
        distances[i] = normal.x * corners[i].x + normal.y * corners[i].y - limit;
        cuts = cuts || distances[i] > 0;
    }
    // A plane that every corner lies on or within keeps them all, and adds none.
    if (!cuts)
        return;
    // Only the corners kept are written, not the whole polygon.
    std::array<vec2f, Outline::kMaxCorners + 1> kept;
    std::size_t keptCount = 0;
    const auto keep = [&](vec2f corner) {
        if (keptCount < kept.size())
            kept[keptCount++] = corner;
    };
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t next = i + 1 == count ? 0 : i + 1;
        const vec2f from = corners[i];
        const vec2f to = corners[next];
        const float fromDistance = distances[i];
        const float toDistance = distances[next];
        if (fromDistance <= 0)
            keep(from);
        if ((fromDistance < 0 && toDistance > 0) || (fromDistance > 0 && toDistance < 0))
            keep(from + (to - from) * (fromDistance / (fromDistance - toDistance)));
    }
    std::copy_n(kept.begin(), keptCount, corners.begin());
    count = keptCount;
}

Polygon dropRepeats(const Polygon& polygon)
{
    Polygon kept;
    for (std::size_t i = 0; i < polygon.count; ++i) {
        if (kept.count == 0 || polygon.corners[i] != kept.corners[kept.count - 1])
            kept.push(polygon.corners[i]);
    }
    if (kept.count > 1 && kept.corners[0] == kept.corners[kept.count - 1])
        --kept.count;
    return kept;
}

float getCost(const Polygon& polygon, float areaWeight, float bound)
{
    if (polygon.count < 3 || polygon.count > Outline::kMaxCorners)
        return std::numeric_limits<float>::infinity();
    return triangulate(polygon, getCostOfBorder(polygon, areaWeight), nullptr, bound);
}

Outline toOutline(std::span<const Polygon> pieces, vec2f textureSize, float areaWeight)
{
    Outline outline;
    std::size_t corners = 0;
    std::size_t triangles = 0;
    for (const Polygon& piece : pieces) {
        triangulate(piece, getCostOfBorder(piece, areaWeight), outline.triangles.data() + triangles * 3);
        for (std::size_t i = 0; i < piece.count; ++i)
            outline.corners[corners + i] = piece.corners[i] / textureSize;
        for (std::size_t i = triangles * 3; i < (triangles + piece.count - 2) * 3; ++i)
            outline.triangles[i] = static_cast<std::uint8_t>(outline.triangles[i] + corners);
        corners += piece.count;
        triangles += piece.count - 2;
    }
    outline.count = static_cast<std::uint8_t>(corners);
    outline.triangleCount = static_cast<std::uint8_t>(triangles);
    return outline;
}

Polygon makeBox(vec2f low, vec2f high)
{
    Polygon box;
    for (const vec2f corner : {low, vec2f(high.x, low.y), high, vec2f(low.x, high.y)})
        box.push(corner);
    return box;
}

} // namespace kro::render::detail
