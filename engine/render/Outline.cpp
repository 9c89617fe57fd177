#include "engine/render/Outline.h"

#include "engine/render/Image.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kro::render {
namespace {

/// Sides are taken in eight directions, which fits hexagons and the corners of round pictures alike.
struct Extent {
    float minX = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest();
    float minY = std::numeric_limits<float>::max();
    float maxY = std::numeric_limits<float>::lowest();
    float minSum = std::numeric_limits<float>::max(); // x + y
    float maxSum = std::numeric_limits<float>::lowest();
    float minDifference = std::numeric_limits<float>::max(); // x - y
    float maxDifference = std::numeric_limits<float>::lowest();

    [[nodiscard]] bool isEmpty() const { return minX > maxX; }

    /// A box of texels, from its top left to its bottom right corner.
    void add(vec2f low, vec2f high)
    {
        minX = std::min(minX, low.x);
        maxX = std::max(maxX, high.x);
        minY = std::min(minY, low.y);
        maxY = std::max(maxY, high.y);
        minSum = std::min(minSum, low.x + low.y);
        maxSum = std::max(maxSum, high.x + high.y);
        minDifference = std::min(minDifference, low.x - high.y);
        maxDifference = std::max(maxDifference, high.x - low.y);
    }
};

/// How far beyond its block of texels a covered texel may colour a sample at mipmap level L. Linear filtering reaches
/// half a texel of the level beyond the block, and a sample there weighs the texel at 0. What moves a sample's
/// texture coordinate is rounding: the rasteriser snaps corners to a 256th of a pixel, and a draw drawn within an
/// outline of level L spans at most Outlines::kMaxLevelTexelsPerPixel texels of the level in a pixel, so a sixteenth
/// of a texel of the level allows for it twice over.
constexpr float kRoundingTexelsOfLevel = 1.0F / 16;

float getReachTexels(std::size_t level)
{
    const auto levelTexel = static_cast<float>(1U << level);
    return (0.5F + kRoundingTexelsOfLevel) * levelTexel;
}

/// How far, in texels, an outline may reach past the left and right sides of its rectangle into clear texels.
struct Spill {
    float left = 0;
    float right = 0;
};

/// Beyond its rectangle a part's outline reaches no further than this into the clear gutter around it.
constexpr float kMaxSpillTexels = 4;

/// A convex polygon cut by the half-plane n · p ≤ limit.
struct Polygon {
    std::array<vec2f, Outline::kMaxCorners + 1> corners{};
    std::size_t count = 0;

    void clip(vec2f normal, float limit)
    {
        Polygon kept;
        for (std::size_t i = 0; i < count; ++i) {
            const vec2f from = corners[i];
            const vec2f to = corners[(i + 1) % count];
            const float fromDistance = normal.x * from.x + normal.y * from.y - limit;
            const float toDistance = normal.x * to.x + normal.y * to.y - limit;
            if (fromDistance <= 0)
                kept.push(from);
            if ((fromDistance < 0 && toDistance > 0) || (fromDistance > 0 && toDistance < 0))
                kept.push(from + (to - from) * (fromDistance / (fromDistance - toDistance)));
        }
        *this = kept;
    }

    void push(vec2f corner)
    {
        if (count < corners.size())
            corners[count++] = corner;
    }
};

/// What a polygon costs to shade, in texels, on a rasteriser that shades whole blocks of 4 x 4 pixels: its area,
/// half a block along its border, and along every inner edge the blocks that both triangles beside it shade.
constexpr float kBorderCostPerTexel = 1;
constexpr float kInnerEdgeCostPerTexel = 4;

float getTaxicabLength(vec2f from, vec2f to)
{
    return std::abs(to.x - from.x) + std::abs(to.y - from.y);
}

/// Splits the polygon into triangles whose inner edges are as short as can be, as blocks along them cost twice.
/// Returns what the polygon costs to shade.
float triangulate(const Polygon& polygon, Outline& outline)
{
    const std::size_t count = polygon.count;
    const auto& at = polygon.corners;
    // cost[i][j]: the least length of inner edges that cuts the corners i to j into triangles, j − i ≥ 2.
    std::array<std::array<float, Outline::kMaxCorners>, Outline::kMaxCorners> cost{};
    std::array<std::array<std::uint8_t, Outline::kMaxCorners>, Outline::kMaxCorners> apex{};
    for (std::size_t span = 2; span < count; ++span) {
        for (std::size_t i = 0; i + span < count; ++i) {
            const std::size_t j = i + span;
            cost[i][j] = std::numeric_limits<float>::max();
            for (std::size_t k = i + 1; k < j; ++k) {
                const float inner =
                    (k - i > 1 ? getTaxicabLength(at[i], at[k]) : 0) + (j - k > 1 ? getTaxicabLength(at[k], at[j]) : 0);
                const float total = cost[i][k] + cost[k][j] + inner;
                if (total < cost[i][j]) {
                    cost[i][j] = total;
                    apex[i][j] = static_cast<std::uint8_t>(k);
                }
            }
        }
    }

    std::size_t written = 0;
    const auto emit = [&](auto& self, std::size_t i, std::size_t j) -> void {
        if (j - i < 2)
            return;
        const std::size_t k = apex[i][j];
        for (const std::size_t corner : {i, k, j})
            outline.triangles[written++] = static_cast<std::uint8_t>(corner);
        self(self, i, k);
        self(self, k, j);
    };
    emit(emit, 0, count - 1);

    float area = 0;
    float border = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const vec2f a = at[i];
        const vec2f b = at[(i + 1) % count];
        area += a.x * b.y - a.y * b.x;
        border += getTaxicabLength(a, b);
    }
    return std::abs(area) / 2 + kBorderCostPerTexel * border + kInnerEdgeCostPerTexel * cost[0][count - 1];
}

/// The corners, in texels, without repeats.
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

Outline toOutline(const Polygon& polygon, vec2f textureSize, float& cost)
{
    Outline outline;
    if (polygon.count < 3 || polygon.count > Outline::kMaxCorners) {
        cost = std::numeric_limits<float>::max();
        return outline;
    }
    cost = triangulate(polygon, outline);
    for (std::size_t i = 0; i < polygon.count; ++i)
        outline.corners[i] = polygon.corners[i] / textureSize;
    outline.count = static_cast<std::uint8_t>(polygon.count);
    return outline;
}

Polygon makeBox(vec2f low, vec2f high)
{
    Polygon box;
    for (const vec2f corner : {low, vec2f(high.x, low.y), high, vec2f(low.x, high.y)})
        box.push(corner);
    return box;
}

Polygon cutCorners(Polygon polygon, const Extent& extent, float reach)
{
    // In a diagonal direction the reach counts along both axes.
    const float diagonalReach = 2 * reach;
    polygon.clip({1, 1}, extent.maxSum + diagonalReach);
    polygon.clip({-1, -1}, -(extent.minSum - diagonalReach));
    polygon.clip({1, -1}, extent.maxDifference + diagonalReach);
    polygon.clip({-1, 1}, -(extent.minDifference - diagonalReach));
    return dropRepeats(polygon);
}

Outline makeOutline(const Extent& extent, float reach, vec2f rectMin, vec2f rectMax, vec2f textureSize,
                    const Spill& spill)
{
    if (extent.isEmpty())
        return {};
    const vec2f low = glm::max(rectMin, vec2f(extent.minX, extent.minY) - reach);
    const vec2f high = glm::min(rectMax, vec2f(extent.maxX, extent.maxY) + reach);
    if (low.x >= high.x || low.y >= high.y)
        return {};

    // A side may move out past the rectangle only where nothing covered inside reaches the rectangle's edge: there
    // every sample reads clear texels alone, inside or beyond, and blends to nothing.
    vec2f spilledLow = low;
    vec2f spilledHigh = high;
    if (spill.left > 0 && extent.minX - reach >= rectMin.x)
        spilledLow.x = rectMin.x - spill.left;
    if (spill.right > 0 && extent.maxX + reach <= rectMax.x)
        spilledHigh.x = rectMax.x + spill.right;

    // Cutting the corners off a small picture costs more along the new edges than it saves; letting a side out
    // can save the short sides that the rectangle cuts off a polygon's tips, and the inner edges they need.
    float bestCost = 0;
    float cutCost = 0;
    Outline best = toOutline(makeBox(low, high), textureSize, bestCost);
    const Outline cut = toOutline(cutCorners(makeBox(low, high), extent, reach), textureSize, cutCost);
    if (cutCost < bestCost) {
        best = cut;
        bestCost = cutCost;
    }
    if (spilledLow != low || spilledHigh != high) {
        float spilledCost = 0;
        const Outline spilled =
            toOutline(cutCorners(makeBox(spilledLow, spilledHigh), extent, reach), textureSize, spilledCost);
        if (spilledCost < bestCost)
            best = spilled;
    }
    return best;
}

} // namespace

CoverageMask::CoverageMask(const Image& image)
    : m_size(image.getSize())
    , m_wordsPerRow((static_cast<std::size_t>(m_size.x) + kBitsPerWord - 1) / kBitsPerWord)
    , m_bits(m_wordsPerRow * static_cast<std::size_t>(m_size.y))
{
    for (int y = 0; y < m_size.y; ++y) {
        for (int x = 0; x < m_size.x; ++x) {
            if (image.at(x, y).a != 0)
                m_bits[y * m_wordsPerRow + x / kBitsPerWord] |= std::uint64_t{1} << (x % kBitsPerWord);
        }
    }
}

bool CoverageMask::isClearBeside(vec2f rectMin, vec2f rectMax, std::size_t level, float reach, Side side) const
{
    // Every texel that a sample up to kMaxSpillTexels beyond the side may read at this level, in whole blocks of the
    // level, outside the rectangle; past the texture's edge, wrapping or clamping would read what the mask cannot say.
    const int block = 1 << level;
    const auto alignDown = [block](float texels) { return static_cast<int>(std::floor(texels / block)) * block; };
    const auto alignUp = [block](float texels) { return static_cast<int>(std::ceil(texels / block)) * block; };
    const float far = kMaxSpillTexels + reach;
    const int firstColumn = side == Side::Left ? alignDown(rectMin.x - far) : static_cast<int>(std::ceil(rectMax.x));
    const int endColumn = side == Side::Left ? static_cast<int>(std::floor(rectMin.x)) : alignUp(rectMax.x + far);
    const int firstRow = alignDown(rectMin.y - reach);
    const int endRow = alignUp(rectMax.y + reach);
    if (firstColumn < 0 || firstRow < 0 || endColumn > m_size.x || endRow > m_size.y)
        return false;
    for (int y = firstRow; y < endRow; ++y) {
        for (int x = firstColumn; x < endColumn; ++x) {
            if (isCovered({x, y}))
                return false;
        }
    }
    return true;
}

bool CoverageMask::isCovered(vec2i texel) const
{
    if (texel.x < 0 || texel.y < 0 || texel.x >= m_size.x || texel.y >= m_size.y)
        return false;
    const std::uint64_t word = m_bits[texel.y * m_wordsPerRow + texel.x / kBitsPerWord];
    return ((word >> (texel.x % kBitsPerWord)) & 1U) != 0;
}

Outlines CoverageMask::findOutlines(const TextureRect& rect) const
{
    const vec2f size(m_size);
    const vec2f rectMin = vec2f(std::min(rect.left, rect.right), std::min(rect.top, rect.bottom)) * size;
    const vec2f rectMax = vec2f(std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)) * size;
    // Texels that the rectangle touches at all; beyond the texture, nothing is covered.
    const vec2i first = glm::max(vec2i(glm::floor(rectMin)), vec2i(0, 0));
    const vec2i end = glm::min(vec2i(glm::ceil(rectMax)), m_size);

    std::array<Extent, Outlines::kLevels> extents;
    for (int y = first.y; y < end.y; ++y) {
        for (int x = first.x; x < end.x; ++x) {
            if (!isCovered({x, y}))
                continue;
            // A coarser level blends the whole aligned block of texels that holds this one.
            for (std::size_t level = 0; level < Outlines::kLevels; ++level) {
                const int block = 1 << level;
                const vec2i low = vec2i(x, y) / block * block;
                extents[level].add(vec2f(low), vec2f(low + block));
            }
        }
    }

    Outlines outlines;
    for (std::size_t level = 0; level < Outlines::kLevels; ++level) {
        const float reach = getReachTexels(level);
        const Spill spill{.left = isClearBeside(rectMin, rectMax, level, reach, Side::Left) ? kMaxSpillTexels : 0,
                          .right = isClearBeside(rectMin, rectMax, level, reach, Side::Right) ? kMaxSpillTexels : 0};
        outlines.levels[level] = makeOutline(extents[level], reach, rectMin, rectMax, size, spill);
    }
    const Outline& finest = outlines.levels.front();
    outlines.isWhole = finest.count == 4 && finest.corners[0] == rectMin / size && finest.corners[2] == rectMax / size;
    return outlines;
}

} // namespace kro::render
