#include "engine/render/Outline.h"

#include "engine/render/Image.h"
#include "engine/render/detail/OutlinePolygon.h"

#include <glm/common.hpp>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <limits>
#include <optional>
#include <span>

namespace kro::render {
namespace {

using detail::dropRepeats;
using detail::getCost;
using detail::kBorderCostPerTexel;
using detail::kInnerEdgeCostPerTexel;
using detail::makeBox;
using detail::Polygon;
using detail::toOutline;

/// Besides the rectangle's axes, a polygon's sides are taken in these directions: the diagonals, which fit hexagons
/// and the corners of round pictures alike, and between them those that round off a large soft picture. Each is the
/// outward normal of a side, not of unit length.
constexpr std::array<vec2f, 12> kSideNormals{{
    {1, 1},
    {-1, -1},
    {1, -1},
    {-1, 1}, // eight sides with the axes
    {2, 1},
    {1, 2},
    {-1, 2},
    {-2, 1},
    {-2, -1},
    {-1, -2},
    {1, -2},
    {2, -1}, // sixteen
}};
constexpr std::size_t kDiagonalNormals = 4;
constexpr unsigned kAllSides = (1U << kSideNormals.size()) - 1;

constexpr unsigned bit(std::size_t side)
{
    return 1U << side;
}

/// The ways to cut each corner of a box, by the side normals above: not at all, along the diagonal, along either of
/// its neighbours, or by all three. The last holds every side that the others use.
constexpr std::array<std::array<unsigned, 8>, kDiagonalNormals> kCornerCuts{{
    {0, bit(0), bit(4), bit(0) | bit(4), bit(5), bit(0) | bit(5), bit(4) | bit(5), bit(0) | bit(4) | bit(5)},
    {0, bit(1), bit(8), bit(1) | bit(8), bit(9), bit(1) | bit(9), bit(8) | bit(9), bit(1) | bit(8) | bit(9)},
    {0, bit(2), bit(10), bit(2) | bit(10), bit(11), bit(2) | bit(11), bit(10) | bit(11), bit(2) | bit(10) | bit(11)},
    {0, bit(3), bit(6), bit(3) | bit(6), bit(7), bit(3) | bit(7), bit(6) | bit(7), bit(3) | bit(6) | bit(7)},
}};

/// How far the covered texels reach along the axes and each side normal.
struct Extent {
    float minX = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest();
    float minY = std::numeric_limits<float>::max();
    float maxY = std::numeric_limits<float>::lowest();
    std::array<float, kSideNormals.size()> maxAlong{};

    Extent() { maxAlong.fill(std::numeric_limits<float>::lowest()); }

    [[nodiscard]] bool isEmpty() const { return minX > maxX; }

    /// A box of texels, from its top left to its bottom right corner.
    void add(vec2f low, vec2f high)
    {
        minX = std::min(minX, low.x);
        maxX = std::max(maxX, high.x);
        minY = std::min(minY, low.y);
        maxY = std::max(maxY, high.y);
        for (std::size_t i = 0; i < kSideNormals.size(); ++i) {
            const vec2f normal = kSideNormals[i];
            const vec2f farthest(normal.x > 0 ? high.x : low.x, normal.y > 0 ? high.y : low.y);
            maxAlong[i] = std::max(maxAlong[i], normal.x * farthest.x + normal.y * farthest.y);
        }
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

/// An inner edge wastes a block only where pixel centres of both triangles lie in it, which a long edge misses in
/// about every second block it crosses, so the area of a magnified draw weighs twice its scale.
constexpr float kMagnifiedAreaWeight = 2 * Outlines::kMagnifiedPixelsPerTexel;

/// Cuts the box by the side normals whose bits are set, each moved out by the reach: in a direction that is not an
/// axis the reach counts along both axes.
Polygon cutCorners(Polygon polygon, const Extent& extent, float reach, unsigned sides)
{
    for (std::size_t i = 0; i < kSideNormals.size(); ++i) {
        if ((sides & bit(i)) == 0)
            continue;
        const vec2f normal = kSideNormals[i];
        polygon.clip(normal, extent.maxAlong[i] + reach * (std::abs(normal.x) + std::abs(normal.y)));
    }
    return dropRepeats(polygon);
}

/// A convex polygon around all that an extent can show, and what it costs; none where it would show nothing.
struct Piece {
    Polygon polygon;
    float cost = std::numeric_limits<float>::infinity();
};

/// Where along y a piece may lie: all of its rectangle, or one side of a seam.
struct Band {
    float low = std::numeric_limits<float>::lowest();
    float high = std::numeric_limits<float>::max();
};

Piece findPiece(const Extent& extent, float reach, vec2f rectMin, vec2f rectMax, const Spill& spill, float areaWeight,
                Band band)
{
    Piece best;
    if (extent.isEmpty())
        return best;
    vec2f low = glm::max(rectMin, vec2f(extent.minX, extent.minY) - reach);
    vec2f high = glm::min(rectMax, vec2f(extent.maxX, extent.maxY) + reach);
    low.y = std::max(low.y, band.low);
    high.y = std::min(high.y, band.high);
    if (low.x >= high.x || low.y >= high.y)
        return best;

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
    best.polygon = makeBox(low, high);
    best.cost = getCost(best.polygon, areaWeight);
    // The best only gets cheaper, so a set of sides already tried in a box cannot beat it when tried again.
    std::bitset<kAllSides + 1> tried;
    const auto consider = [&](vec2f boxLow, vec2f boxHigh, unsigned sides) {
        if (tried.test(sides))
            return false;
        tried.set(sides);
        const Polygon candidate = cutCorners(makeBox(boxLow, boxHigh), extent, reach, sides);
        const float cost = getCost(candidate, areaWeight, best.cost);
        if (cost < best.cost) {
            best = {candidate, cost};
            return true;
        }
        return false;
    };
    // A picture may fill some corners of its box and leave others clear, or round off one corner and not another:
    // each corner is cut on its own, as far as its cut saves more than its edges cost.
    const auto search = [&](vec2f boxLow, vec2f boxHigh) {
        unsigned bestSides = 0;
        for (unsigned sides = 1; sides < (1U << kDiagonalNormals); ++sides) {
            if (consider(boxLow, boxHigh, sides))
                bestSides = sides;
        }
        if (consider(boxLow, boxHigh, kAllSides))
            bestSides = kAllSides;
        for (bool improved = true; improved;) {
            improved = false;
            for (std::size_t corner = 0; corner < kCornerCuts.size(); ++corner) {
                for (const unsigned cut : kCornerCuts[corner]) {
                    const unsigned sides = (bestSides & ~kCornerCuts[corner].back()) | cut;
                    if (sides != bestSides && consider(boxLow, boxHigh, sides)) {
                        bestSides = sides;
                        improved = true;
                    }
                }
            }
        }
    };
    search(low, high);
    if (spilledLow != low || spilledHigh != high) {
        tried.reset();
        search(spilledLow, spilledHigh);
    }
    return best;
}

/// The first and last texel of a row that are above a plane.
struct RowSpan {
    int y = 0;
    int first = 0;
    int last = 0;
};

/// Puts in `spans`, whose room is kept, the rows from `first` to `end` that hold texels that `isAbove` picks.
template <class IsAbove>
void findSpans(std::vector<RowSpan>& spans, vec2i first, vec2i end, const IsAbove& isAbove)
{
    // The extents are those of convex polygons, so of each row only the first and last texel above the plane count.
    spans.clear();
    for (int y = first.y; y < end.y; ++y) {
        int firstAbove = first.x;
        while (firstAbove < end.x && !isAbove(vec2i(firstAbove, y)))
            ++firstAbove;
        if (firstAbove == end.x)
            continue;
        int lastAbove = end.x - 1;
        while (!isAbove(vec2i(lastAbove, y)))
            --lastAbove;
        spans.push_back({y, firstAbove, lastAbove});
    }
}

/// A coarser level blends the whole aligned block of texels that holds each.
void addSpan(const RowSpan& span, std::size_t level, Extent& extent)
{
    const int block = 1 << level;
    for (const int x : {span.first, span.last}) {
        const vec2i low = vec2i(x, span.y) / block * block;
        extent.add(vec2f(low), vec2f(low + block));
    }
}

/// Where a horizontal seam between two pieces may lie: at most this many places, on the level's rows of blocks.
constexpr int kMaxSeams = 32;

/// Adds the corners of `other` that lie on the seam within `piece`'s side along it, so that the two pieces meet
/// along a side whose ends both have: where one piece's corner lay on the other's side, rounding could leave a gap
/// or cover a pixel twice.
Polygon addSeamCorners(const Polygon& piece, const Polygon& other, float seam)
{
    Polygon joined;
    for (std::size_t i = 0; i < piece.count; ++i) {
        const vec2f from = piece.corners[i];
        const vec2f to = piece.corners[(i + 1) % piece.count];
        joined.push(from);
        if (from.y != seam || to.y != seam)
            continue;
        // Along the side from `from` to `to`, in that order.
        std::array<float, 2> between{};
        std::size_t found = 0;
        for (std::size_t j = 0; j < other.count; ++j) {
            const vec2f corner = other.corners[j];
            if (corner.y == seam && corner.x > std::min(from.x, to.x) && corner.x < std::max(from.x, to.x) &&
                found < between.size())
                between[found++] = corner.x;
        }
        if (found == 2 && (between[0] < between[1]) != (from.x < to.x))
            std::swap(between[0], between[1]);
        for (std::size_t j = 0; j < found; ++j)
            joined.push({between[j], seam});
    }
    return joined;
}

/// How far along the seam both pieces reach.
float getSeamOverlap(const Polygon& upper, const Polygon& lower, float seam)
{
    const auto span = [seam](const Polygon& piece) {
        vec2f range(std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest());
        for (std::size_t i = 0; i < piece.count; ++i) {
            if (piece.corners[i].y == seam)
                range = vec2f(std::min(range.x, piece.corners[i].x), std::max(range.y, piece.corners[i].x));
        }
        return range;
    };
    const vec2f a = span(upper);
    const vec2f b = span(lower);
    return std::max(0.0F, std::min(a.y, b.y) - std::max(a.x, b.x));
}

/// Where two pieces would meet, and what each goes around.
struct Seam {
    float y = 0;
    Extent upper;
    Extent lower;
};

/// Where two pieces of a picture would meet; none where the picture has no rows to split.
std::optional<Seam> findSeam(const Extent& extent, std::span<const RowSpan> spans, std::size_t level, float reach,
                             vec2f rectMin, vec2f rectMax)
{
    // A picture of parts of different widths, as a tree's crown over its trunk, may cost less as two pieces, one
    // above a seam and one below, each around the texels whose samples reach its side. The seam goes where the two
    // pieces' boxes are smallest, which costs little to find, and the pieces are cut only there.
    if (extent.isEmpty())
        return std::nullopt;
    const int block = 1 << level;
    const int firstRow = static_cast<int>(extent.minY) / block + 1;
    const int endRow = static_cast<int>(std::ceil(extent.maxY)) / block;
    const int step = std::max(1, (endRow - firstRow) / kMaxSeams + 1);
    const auto getBlockLow = [block](const RowSpan& span) { return static_cast<float>(span.y / block * block); };
    const auto getSeamY = [block, firstRow, step](std::size_t seam) {
        return static_cast<float>((firstRow + static_cast<int>(seam) * step) * block);
    };
    // The rows go down, so the texels above a seam are those of the first rows and those below of the last: each
    // seam's extents grow from its neighbour's.
    const std::size_t seams = firstRow < endRow ? static_cast<std::size_t>((endRow - firstRow + step - 1) / step) : 0;
    std::array<Extent, kMaxSeams + 1> belows;
    Extent below;
    for (std::size_t seam = seams, next = spans.size(); seam-- > 0;) {
        const float y = getSeamY(seam);
        for (; next > 0 && getBlockLow(spans[next - 1]) + static_cast<float>(block) + reach > y; --next)
            addSpan(spans[next - 1], level, below);
        belows[seam] = below;
    }

    std::optional<Seam> best;
    float leastBoxes = std::numeric_limits<float>::max();
    Extent above;
    for (std::size_t seam = 0, next = 0; seam < seams; ++seam) {
        const float y = getSeamY(seam);
        for (; next < spans.size() && getBlockLow(spans[next]) - reach < y; ++next)
            addSpan(spans[next], level, above);
        const Extent& lower = belows[seam];
        if (above.isEmpty() || lower.isEmpty())
            continue;
        const float aboveHeight = y - std::max(rectMin.y, above.minY - reach);
        const float belowHeight = std::min(rectMax.y, lower.maxY + reach) - y;
        const float boxes = (above.maxX - above.minX) * aboveHeight + (lower.maxX - lower.minX) * belowHeight;
        if (boxes < leastBoxes) {
            leastBoxes = boxes;
            best = Seam{.y = y, .upper = above, .lower = lower};
        }
    }
    return best;
}

Outline makeOutline(const Extent& extent, const Seam* seam, float reach, vec2f rectMin, vec2f rectMax,
                    vec2f textureSize, const Spill& spill, float areaWeight)
{
    const Piece whole = findPiece(extent, reach, rectMin, rectMax, spill, areaWeight, {});
    if (whole.polygon.count == 0)
        return {};
    Outline best = toOutline(std::span(&whole.polygon, 1), textureSize, areaWeight);
    if (!seam)
        return best;

    const Piece top = findPiece(seam->upper, reach, rectMin, rectMax, spill, areaWeight, {.high = seam->y});
    const Piece bottom = findPiece(seam->lower, reach, rectMin, rectMax, spill, areaWeight, {.low = seam->y});
    if (top.polygon.count == 0 || bottom.polygon.count == 0)
        return best;
    const std::array pieces{addSeamCorners(top.polygon, bottom.polygon, seam->y),
                            addSeamCorners(bottom.polygon, top.polygon, seam->y)};
    if (pieces[0].count + pieces[1].count > Outline::kMaxCorners)
        return best;
    // The seam is an inner edge where both pieces reach, and no border.
    const float cost =
        getCost(pieces[0], areaWeight) + getCost(pieces[1], areaWeight) +
        (kInnerEdgeCostPerTexel - 2 * kBorderCostPerTexel) * getSeamOverlap(pieces[0], pieces[1], seam->y);
    if (cost < whole.cost)
        best = toOutline(pieces, textureSize, areaWeight);
    return best;
}

} // namespace

CoverageMask::CoverageMask(const Image& image)
    : m_size(image.getSize())
    , m_wordsPerRow((static_cast<std::size_t>(m_size.x) + kBitsPerWord - 1) / kBitsPerWord)
{
    std::array<std::uint8_t, kPlanes> limits{};
    std::ranges::copy(Outlines::kFaintAlphas, limits.begin() + 1);
    for (auto& plane : m_planes)
        plane.resize(m_wordsPerRow * static_cast<std::size_t>(m_size.y));
    for (int y = 0; y < m_size.y; ++y) {
        for (int x = 0; x < m_size.x; ++x) {
            const std::uint8_t alpha = image.at(x, y).a;
            for (std::size_t plane = 0; plane < kPlanes; ++plane) {
                if (alpha > limits[plane])
                    m_planes[plane][y * m_wordsPerRow + x / kBitsPerWord] |= std::uint64_t{1} << (x % kBitsPerWord);
            }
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

bool CoverageMask::isAbove(vec2i texel, std::size_t plane) const
{
    if (texel.x < 0 || texel.y < 0 || texel.x >= m_size.x || texel.y >= m_size.y)
        return false;
    const std::uint64_t word = m_planes[plane][texel.y * m_wordsPerRow + texel.x / kBitsPerWord];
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

    std::vector<RowSpan> spans;
    findSpans(spans, first, end, [this](vec2i texel) { return isCovered(texel); });
    std::vector<RowSpan> faintSpans;
    faintSpans.reserve(spans.size());
    std::array<Extent, Outlines::kLevels> extents;
    for (const RowSpan& span : spans) {
        for (std::size_t level = 0; level < Outlines::kLevels; ++level)
            addSpan(span, level, extents[level]);
    }

    Outlines outlines;
    for (std::size_t level = 0; level < Outlines::kLevels; ++level) {
        const float reach = getReachTexels(level);
        const Spill spill{.left = isClearBeside(rectMin, rectMax, level, reach, Side::Left) ? kMaxSpillTexels : 0,
                          .right = isClearBeside(rectMin, rectMax, level, reach, Side::Right) ? kMaxSpillTexels : 0};
        // The magnified outline differs from level 0's only in the area's weight, so it takes the same seam.
        const std::optional<Seam> seam = findSeam(extents[level], spans, level, reach, rectMin, rectMax);
        const Seam* seamOrNone = seam ? &*seam : nullptr;
        outlines.levels[level] = makeOutline(extents[level], seamOrNone, reach, rectMin, rectMax, size, spill, 1);
        if (level != 0)
            continue;
        outlines.magnified =
            makeOutline(extents[level], seamOrNone, reach, rectMin, rectMax, size, spill, kMagnifiedAreaWeight);
        // Faint outlines serve soft round pictures drawn large, which one piece fits.
        for (std::size_t i = 0; i < Outlines::kFaintAlphas.size(); ++i) {
            Extent faint;
            findSpans(faintSpans, first, end, [this, i](vec2i texel) { return isAbove(texel, 1 + i); });
            for (const RowSpan& span : faintSpans)
                addSpan(span, 0, faint);
            outlines.faint[i] = makeOutline(faint, nullptr, reach, rectMin, rectMax, size, spill, kMagnifiedAreaWeight);
        }
    }
    const auto isWhole = [&](const Outline& outline) {
        return outline.triangleCount == 2 && outline.count == 4 && outline.corners[0] == rectMin / size &&
               outline.corners[2] == rectMax / size;
    };
    outlines.isWhole = isWhole(outlines.levels.front()) && isWhole(outlines.magnified);
    return outlines;
}

} // namespace kro::render
