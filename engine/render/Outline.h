#pragma once

#include "engine/render/Quad.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kro::render {

class Image;

/// One or two convex polygons in texture coordinates, around all that a part of a texture can show. Drawn in place
/// of the part's whole rectangle, they shade fewer fragments and change no pixel: what they leave out is fully
/// transparent. Their sides run along the axes and the diagonals, and for a large round picture drawn magnified also
/// between them. They may reach a few texels past the rectangle's left or right side where every texel a sample there
/// reads is clear. Two pieces meet along a horizontal seam, sharing the corners at the ends of the side they share.
struct Outline {
    static constexpr std::size_t kMaxCorners = 16;

    std::array<vec2f, kMaxCorners> corners{};
    /// In order around each piece, the first piece's first; 0 when the part shows nothing at all.
    std::uint8_t count = 0;
    /// Three corners each: count − 2 of them for one piece, count − 4 for two.
    std::array<std::uint8_t, (kMaxCorners - 2) * 3> triangles{};
    std::uint8_t triangleCount = 0;
};

/// Filtering reads further at coarser mipmap levels, so each level has an outline of its own: entry L holds what a
/// draw may show when it reads no level coarser than L.
struct Outlines {
    static constexpr std::size_t kLevels = 4;
    /// The outlines allow for the rounding of a draw that spans at most this many texels of the level it reads in a
    /// pixel; one that spans more is drawn whole.
    static constexpr float kMaxLevelTexelsPerPixel = 8;

    /// A draw that magnifies at least this much reads only the finest level, and pays more for the area that a
    /// polygon leaves in than for its edges: by the square of the scale for the area and by the scale for an edge.
    static constexpr float kMagnifiedPixelsPerTexel = 1.5F;

    /// A texel whose alpha is at most T cannot change a pixel when it is drawn with a vertex alpha of at most A,
    /// where T * A is at most this. Through shaders whose alpha is at most the texture's times the vertex colour's,
    /// the fragment's alpha is at most T / 255 * A / 255 <= 125 / 65025, below the 127.5 / 65025 that rounds to 1 in
    /// the 8 bits a channel of the window and the render targets: so it is 0 there, and blending by the source's alpha
    /// leaves the destination as it was, bit for bit (the destination times 255 / 255, plus the source times 0). Linear
    /// filtering gives no more than the largest alpha that it reads. The margin below 127.5 allows for the shaders'
    /// arithmetic in floats.
    static constexpr int kMaxInvisibleAlphaProduct = 125;
    /// The faint outlines leave out the texels up to each of these alphas; a draw takes the first that its alpha
    /// allows.
    static constexpr std::array<std::uint8_t, 3> kFaintAlphas{4, 3, 2};

    std::array<Outline, kLevels> levels{};
    /// Of the finest level, for such a draw: it may have more corners.
    Outline magnified{};
    /// As `magnified`, around the texels more opaque than each of kFaintAlphas, for a draw too faint to show those.
    std::array<Outline, kFaintAlphas.size()> faint{};
    /// Even the finest, magnified or not, is the whole rectangle, so there is nothing to leave out.
    bool isWhole = false;
};

/// Which texels of a texture are not fully transparent; taken from its pixels when they are put on the graphics card.
class CoverageMask {
public:
    explicit CoverageMask(const Image& image);

    [[nodiscard]] vec2i getSize() const { return m_size; }
    /// Whether the texel is not fully transparent.
    [[nodiscard]] bool isCovered(vec2i texel) const { return isAbove(texel, 0); }

    /// Of the part of the texture that the rectangle cuts out; left may lie right of right, as when mirrored.
    [[nodiscard]] Outlines findOutlines(const TextureRect& rect) const;

private:
    static constexpr std::size_t kBitsPerWord = 64;
    /// One plane for the covered texels, and one for those above each of Outlines::kFaintAlphas.
    static constexpr std::size_t kPlanes = 1 + Outlines::kFaintAlphas.size();

    /// Whether the texel's alpha is above that of the plane: 0 for the first, then each of Outlines::kFaintAlphas.
    [[nodiscard]] bool isAbove(vec2i texel, std::size_t plane) const;

    enum class Side { Left, Right };

    /// Whether a draw that reads this mipmap level sees only clear texels just outside the rectangle's side.
    [[nodiscard]] bool isClearBeside(vec2f rectMin, vec2f rectMax, std::size_t level, float reach, Side side) const;

    vec2i m_size{0, 0};
    std::size_t m_wordsPerRow = 0;
    std::array<std::vector<std::uint64_t>, kPlanes> m_planes;
};

} // namespace kro::render
