/*
 * Collects the geometry of a batch in one array per vertex attribute and one of indices, and hands
 * them to OpenGL straight from main memory. writeOutlined() and writeShape() append at
 * m_vertexCount and shift their indices by it; clear() sets the counts back for the next batch.
 * For drawing, bindPositions() and bind() point GL at the arrays and draw() sends all the indices
 * in one call. GL reads the arrays only during that call, so they must stay unchanged until then,
 * and no buffer object may be bound, or the pointers would count as offsets.
 */
#include "engine/render/VertexStreams.h"

#include "engine/render/Outline.h"
#include "engine/render/ShaderProgram.h"
#include "engine/tools/Log.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace kro::render {
namespace {

/// As the graphics card blends two vertices' colours at that share of the way.
color mix(color from, color to, float share)
{
    // Rounds to the nearest value instead of cutting off: half way from 0 to 255 is 127.5, which
    // gives 128.
    const auto channel = [share](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(std::lround(a + (static_cast<float>(b) - a) * share));
    };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), channel(from.a, to.a)};
}

} // namespace

std::unique_ptr<VertexStreams> VertexStreams::allocate()
{
    constexpr std::size_t kKibibyte = 1024;
    // The division drops the remainder, so 2.7 MiB would be logged as 2048kb, hence "in excess
    // of".
    constexpr std::size_t kWholeMebibytes = sizeof(VertexStreams) / kKibibyte / kKibibyte;
    tools::logInfo("Renderer", "Allocated Renderbuffer in excess of ", kWholeMebibytes * kKibibyte, "kb.");
    // Value-initialised, so that every stream starts at 0: the z of the positions stays there.
    return std::unique_ptr<VertexStreams>(new VertexStreams());
}

VertexStreams::~VertexStreams()
{
    tools::logInfo("Renderer", "Deallocated Renderbuffer.");
}

// Writes only the part of the quad inside the outline, whose corners are given in texture
// coordinates. It needs at least 3 corners, room for them, and a texture rectangle whose width and
// height are not 0, as both are divisors below.
void VertexStreams::writeOutlined(const Quad& quad, const Outline& outline, std::uint8_t textureUnit)
{
    const std::size_t count = outline.count;
    const std::size_t indices = outline.triangleCount * std::size_t{3};
    assert(count >= 3 && hasRoomFor(count, indices));
    const std::size_t first = m_vertexCount;
    const TextureRect& rect = quad.textureRect;
    const auto& [topLeft, bottomLeft, bottomRight, topRight] = quad.corners;

    for (std::size_t i = 0; i < count; ++i) {
        // Where the corner lies in the quad, from its top left corner; the quad maps its texture rectangle linearly.
        const vec2f at = outline.corners[i];
        // With left 0.25 and right 0.75, a corner at 0.5 lies 0.5 of the way across. A mirrored
        // rectangle works too, since both differences change their sign.
        const float across = (at.x - rect.left) / (rect.right - rect.left);
        const float down = (at.y - rect.top) / (rect.bottom - rect.top);
        // The bottom right corner takes no part, so the quad is taken to be a parallelogram. With
        // the top corners at x 10 and 30 and a vertical left side, 0.5 across gives x 20.
        const vec2f position = topLeft + (topRight - topLeft) * across + (bottomLeft - topLeft) * down;
        setPosition(first + i, position);
        m_textureCoords[first + i] = at;
        m_colors[first + i] =
            quad.topColor == quad.bottomColor ? quad.topColor : mix(quad.topColor, quad.bottomColor, down);
    }
    fillRead(Attribute::VertexColor1, m_highlights, first, count, quad.highlight);
    fillRead(Attribute::Factor, m_factors, first, count, quad.highlightFactor);
    fillRead(Attribute::Saturation0, m_saturations, first, count, quad.saturation);
    fillRead(Attribute::Level, m_levels, first, count, quad.level);
    fillRead(Attribute::Texture0, m_textureUnits, first, count, textureUnit);
    // The outline numbers its corners from 0. When 12 vertices are already stored, its corner 2
    // becomes index 14.
    std::ranges::transform(std::span(outline.triangles).first(indices), m_indices.data() + m_indexCount,
                           [first](std::uint8_t corner) { return static_cast<std::uint16_t>(first + corner); });
    m_indexCount += indices;
    m_vertexCount += count;
}

void VertexStreams::writeShape(std::span<const vec2f> corners, std::span<const std::uint16_t> indices, color fill,
                               Pivot pivot)
{
    assert(hasRoomFor(corners.size(), indices.size()));
    const std::size_t first = m_vertexCount;
    const std::size_t count = corners.size();
    // A default quad supplies the highlight, factor, saturation and level, so a shape and a quad
    // with nothing set agree in these.
    const Quad plain;

    for (std::size_t i = 0; i < count; ++i)
        setPosition(first + i, corners[i]);
    std::fill_n(&m_colors[first], count, fill);
    // Each vertex carries the whole rotation: a pivot at (50, 20) with 90 degrees is stored as
    // {50, 20, 90}.
    std::fill_n(&m_rotations[first], count, Float3{pivot.point.x, pivot.point.y, pivot.degrees});
    std::fill_n(&m_textureCoords[first], count, vec2f{0, 0});
    std::fill_n(&m_highlights[first], count, plain.highlight);
    std::fill_n(&m_factors[first], count, plain.highlightFactor);
    std::fill_n(&m_saturations[first], count, plain.saturation);
    std::fill_n(&m_levels[first], count, plain.level);
    std::fill_n(&m_textureUnits[first], count, 0);
    advance(count, indices);
    // Has to follow advance(), so that the count takes in the vertices just written.
    m_rotatedCount = m_vertexCount;
}

// Expects the vertices to be written already. The indices are shifted by the old m_vertexCount, so
// that count may grow only afterwards.
void VertexStreams::advance(std::size_t vertices, std::span<const std::uint16_t> indices)
{
    std::ranges::transform(indices, m_indices.data() + m_indexCount,
                           [first = m_vertexCount](std::uint16_t index) { return first + index; });
    m_indexCount += indices.size();
    m_vertexCount += vertices;
}

void VertexStreams::clear()
{
    // writeOutlined() does not write rotations and relies on zeros there, so those left by
    // writeShape() must be wiped. With 4 outlined vertices followed by a shape of 3, the first 7
    // entries are reset; the rest of the stream is not touched.
    std::fill_n(m_rotations.begin(), m_rotatedCount, Float3{});
    m_rotatedCount = 0;
    m_vertexCount = 0;
    m_indexCount = 0;
}

bool VertexStreams::bind(Attribute attribute, std::uint32_t location) const
{
    const auto feed = [location]<class Element>(const Stream<Element>& stream) {
        if constexpr (std::same_as<Element, color>)
            glVertexAttribPointer(location, sizeof(color), GL_UNSIGNED_BYTE, GL_FALSE, 0, stream.data());
        else if constexpr (std::integral<Element>)
            glVertexAttribIPointer(location, 1, std::is_signed_v<Element> ? GL_BYTE : GL_UNSIGNED_BYTE, 0,
                                   stream.data());
        else if constexpr (std::same_as<Element, float>)
            glVertexAttribPointer(location, 1, GL_FLOAT, GL_FALSE, 0, stream.data());
        else
            glVertexAttribPointer(location, sizeof(Element) / sizeof(float), GL_FLOAT, GL_FALSE, 0, stream.data());
        return true;
    };

    // clang-format off
    switch (attribute) {
    case Attribute::Secondary:    return feed(m_secondaries);
    case Attribute::VertexColor0: return feed(m_colors);
    case Attribute::VertexColor1: return feed(m_highlights);
    case Attribute::TexCoords0:   return feed(m_textureCoords);
    case Attribute::TexCoords1:   return feed(m_secondTextureCoords);
    case Attribute::Luminosity:   return feed(m_luminosities);
    // Normals and rotation are two names for the same stream.
    case Attribute::Normals:
    case Attribute::Rotation:     return feed(m_rotations);
    case Attribute::Scale:        return feed(m_scales);
    case Attribute::Saturation0:  return feed(m_saturations);
    case Attribute::Saturation1:  return feed(m_secondSaturations);
    case Attribute::Factor:       return feed(m_factors);
    case Attribute::Level:        return feed(m_levels);
    case Attribute::Flags:        return feed(m_flags);
    case Attribute::Texture0:     return feed(m_textureUnits);
    case Attribute::Texture1:     return feed(m_furtherTextureUnits[0]);
    case Attribute::Texture2:     return feed(m_furtherTextureUnits[1]);
    case Attribute::Texture3:     return feed(m_furtherTextureUnits[2]);
    // Position ends up here because bindPositions() feeds it. Inputs without a stream, such as
    // TexCoords2 or Texture4, also give false, and GL is left as it was.
    default:                      return false;
    }
    // clang-format on
}

// Uses the fixed-function vertex array because vertex shaders read a_position as gl_Vertex.
void VertexStreams::bindPositions() const
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(sizeof(Float3) / sizeof(float), GL_FLOAT, 0, m_positions.data());
}

// Needs at least one vertex, since the range ends at m_vertexCount - 1: 7 vertices give 0 to 6.
void VertexStreams::draw() const
{
    // Naming the range spares the driver a search through the indices.
    glDrawRangeElements(GL_TRIANGLES, 0, static_cast<GLuint>(m_vertexCount - 1), static_cast<GLsizei>(m_indexCount),
                        GL_UNSIGNED_SHORT, m_indices.data());
}

} // namespace kro::render
