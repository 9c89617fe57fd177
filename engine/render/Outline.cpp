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
/// half a texel of the level beyond the block; half a texel of the finest level more allows for rounding.
float getReachTexels(std::size_t level)
{
    return 0.5F * static_cast<float>(1U << level) + 0.5F;
}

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

Outline makeOutline(const Extent& extent, float reach, vec2f rectMin, vec2f rectMax, vec2f textureSize)
{
    Outline outline;
    if (extent.isEmpty())
        return outline;

    const vec2f low = glm::max(rectMin, vec2f(extent.minX, extent.minY) - reach);
    const vec2f high = glm::min(rectMax, vec2f(extent.maxX, extent.maxY) + reach);
    if (low.x >= high.x || low.y >= high.y)
        return outline;

    Polygon polygon;
    for (const vec2f corner : {low, vec2f(high.x, low.y), high, vec2f(low.x, high.y)})
        polygon.push(corner);
    // In a diagonal direction the reach counts along both axes.
    const float diagonalReach = 2 * reach;
    polygon.clip({1, 1}, extent.maxSum + diagonalReach);
    polygon.clip({-1, -1}, -(extent.minSum - diagonalReach));
    polygon.clip({1, -1}, extent.maxDifference + diagonalReach);
    polygon.clip({-1, 1}, -(extent.minDifference - diagonalReach));

    for (std::size_t i = 0; i < polygon.count && outline.count < Outline::kMaxCorners; ++i) {
        const vec2f corner = polygon.corners[i] / textureSize;
        if (outline.count > 0 && corner == outline.corners[outline.count - 1])
            continue;
        outline.corners[outline.count++] = corner;
    }
    if (outline.count > 1 && outline.corners[0] == outline.corners[outline.count - 1])
        --outline.count;
    if (outline.count < 3)
        outline.count = 0;
    return outline;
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
    for (std::size_t level = 0; level < Outlines::kLevels; ++level)
        outlines.levels[level] = makeOutline(extents[level], getReachTexels(level), rectMin, rectMax, size);
    return outlines;
}

} // namespace kro::render
