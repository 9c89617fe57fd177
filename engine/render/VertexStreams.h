#pragma once

#include "engine/render/Quad.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>

namespace kro::render {

enum class Attribute : std::uint8_t;
struct Outline;

/// The one batch of geometry that waits to be drawn. Only a Context writes here, after it has made room.
class VertexStreams {
public:
    static constexpr std::size_t kMaxVertices = 32768;
    static constexpr std::size_t kMaxIndices = 65536;
    static constexpr std::size_t kQuadVertices = 4;
    static constexpr std::array<std::uint16_t, 6> kQuadIndices{0, 1, 2, 2, 3, 0};

    [[nodiscard]] static std::unique_ptr<VertexStreams> allocate();
    ~VertexStreams();

    [[nodiscard]] bool isEmpty() const { return m_indexCount == 0; }

    [[nodiscard]] bool hasRoomFor(std::size_t vertices, std::size_t indices) const
    {
        return m_vertexCount + vertices < kMaxVertices && m_indexCount + indices <= kMaxIndices;
    }

    /// Lets writers of quads leave out the streams that the shaders of the geometry to come do not read: one bit for
    /// each Attribute. Such streams keep whatever they held.
    void setReadInputs(std::uint32_t attributes) { m_readInputs = attributes; }

    void writeQuad(const Quad& quad, std::uint8_t textureUnit);
    /// The part of the quad inside the outline, as triangles that interpolate as the quad does.
    void writeOutlined(const Quad& quad, const Outline& outline, std::uint8_t textureUnit);
    void writeShape(std::span<const vec2f> corners, std::span<const std::uint16_t> indices, color fill, Pivot pivot);
    void clear();

    /// Feeds a shader input from its stream. False for the inputs that have none.
    bool bind(Attribute attribute, std::uint32_t location) const;
    void bindPositions() const;
    /// One indexed draw of the whole batch, with whatever state is current.
    void draw() const;

private:
    struct Float3 {
        float x, y, z;
    };

    template <class Element>
    using Stream = std::array<Element, kMaxVertices>;

    VertexStreams() = default;

    [[nodiscard]] bool isRead(Attribute attribute) const
    {
        return (m_readInputs >> static_cast<int>(attribute) & 1) != 0;
    }
    /// What quads write besides positions, texture coordinates and colours, for those that the shaders read.
    template <class Element>
    void fillRead(Attribute attribute, Stream<Element>& stream, std::size_t first, std::size_t count, Element value)
    {
        if (isRead(attribute))
            std::fill_n(&stream[first], count, value);
    }

    /// Ends a piece of geometry whose vertices were just written; `indices` count from its first vertex.
    void advance(std::size_t vertices, std::span<const std::uint16_t> indices);

    std::size_t m_vertexCount = 0;
    std::size_t m_indexCount = 0;
    /// Rotations are 0 from here on, which spares quads from writing them.
    std::size_t m_rotatedCount = 0;
    std::uint32_t m_readInputs = ~std::uint32_t{0};

    std::array<std::uint16_t, kMaxIndices> m_indices;
    Stream<Float3> m_positions;
    Stream<Float3> m_rotations;
    Stream<color> m_colors;
    Stream<color> m_highlights;
    Stream<vec2f> m_textureCoords;
    Stream<float> m_saturations;
    Stream<float> m_factors;
    Stream<std::int8_t> m_levels;
    Stream<std::uint8_t> m_textureUnits;

    // Shaders may read these too. No writer fills them, so they stay 0.
    Stream<Float3> m_secondaries;
    Stream<Float3> m_luminosities;
    Stream<vec2f> m_secondTextureCoords;
    Stream<float> m_scales;
    Stream<float> m_secondSaturations;
    Stream<std::uint8_t> m_flags;
    std::array<Stream<std::uint8_t>, 3> m_furtherTextureUnits;
};

} // namespace kro::render
