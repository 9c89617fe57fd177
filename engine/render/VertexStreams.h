#pragma once

#include "engine/render/Quad.h"
#include "engine/render/ShaderProgram.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <memory>
#include <span>

namespace kro::render {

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

    /// Inline, since a layer of sprites writes tens of thousands of quads a frame and little else: so the caller's quad
    /// stays in registers, where storing it and reading it back whole would wait for each store.
    [[gnu::always_inline]] void writeQuad(const Quad& quad, std::uint8_t textureUnit)
    {
        assert(hasRoomFor(kQuadVertices, kQuadIndices.size()));
        const std::size_t first = m_vertexCount;
        const TextureRect& rect = quad.textureRect;

        writeQuadCorners(first, quad.corners, rect);
        m_colors[first] = m_colors[first + 3] = quad.topColor;
        m_colors[first + 1] = m_colors[first + 2] = quad.bottomColor;
        if (!isPlain()) [[unlikely]]
            writeQuadExtras(quad, textureUnit, first);
        writeQuadIndices(first);
        m_vertexCount += kQuadVertices;
    }
    /// Whether the shaders of the geometry to come read none of the five streams that a quad fills besides positions,
    /// texture coordinates and colours. They rarely do, so one test spares the sprites' usual shaders all five.
    [[nodiscard]] bool isPlain() const { return (m_readInputs & kQuadExtras) == 0; }
    /// The usual sprite's quad, with one colour and for shaders that read nothing more (`isPlain`); it takes what a
    /// Quad would hold in registers, so that nothing is stored only to be read back.
    [[gnu::always_inline]] void writePlainQuad(const Quad::Corners& corners, const TextureRect& rect, color tint)
    {
        assert(isPlain() && hasRoomFor(kQuadVertices, kQuadIndices.size()));
        const std::size_t first = m_vertexCount;
        writeQuadCorners(first, corners, rect);
        // As two stores of two colours each, from a register.
        constexpr std::uint64_t kIntoBothHalves = 0x1'0000'0001;
        const std::uint64_t twice = std::uint64_t{std::bit_cast<std::uint32_t>(tint)} * kIntoBothHalves;
        std::memcpy(static_cast<void*>(&m_colors[first]), &twice, sizeof(twice));
        std::memcpy(static_cast<void*>(&m_colors[first + 2]), &twice, sizeof(twice));
        writeQuadIndices(first);
        m_vertexCount += kQuadVertices;
    }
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

    static constexpr std::uint32_t kQuadExtras =
        1U << static_cast<int>(Attribute::VertexColor1) | 1U << static_cast<int>(Attribute::Factor) |
        1U << static_cast<int>(Attribute::Saturation0) | 1U << static_cast<int>(Attribute::Level) |
        1U << static_cast<int>(Attribute::Texture0);

    void writeQuadExtras(const Quad& quad, std::uint8_t textureUnit, std::size_t first)
    {
        fillRead(Attribute::VertexColor1, m_highlights, first, kQuadVertices, quad.highlight);
        fillRead(Attribute::Factor, m_factors, first, kQuadVertices, quad.highlightFactor);
        fillRead(Attribute::Saturation0, m_saturations, first, kQuadVertices, quad.saturation);
        fillRead(Attribute::Level, m_levels, first, kQuadVertices, quad.level);
        fillRead(Attribute::Texture0, m_textureUnits, first, kQuadVertices, textureUnit);
    }

    /// Leaves z as it is: every position lies in the plane z = 0, where the streams start (see `allocate`).
    void setPosition(std::size_t vertex, vec2f position)
    {
        m_positions[vertex].x = position.x;
        m_positions[vertex].y = position.y;
    }

    void writeQuadCorners(std::size_t first, const Quad::Corners& corners, const TextureRect& rect)
    {
        for (std::size_t i = 0; i < kQuadVertices; ++i)
            setPosition(first + i, corners[i]);
        m_textureCoords[first] = {rect.left, rect.top};
        m_textureCoords[first + 1] = {rect.left, rect.bottom};
        m_textureCoords[first + 2] = {rect.right, rect.bottom};
        m_textureCoords[first + 3] = {rect.right, rect.top};
    }

    /// The six indices of a quad as one store of eight bytes and one of four: each 16-bit lane adds `first`.
    void writeQuadIndices(std::size_t first)
    {
        constexpr auto pack = [](std::size_t from, std::size_t count) {
            std::uint64_t lanes = 0;
            for (std::size_t i = 0; i < count; ++i)
                lanes |= std::uint64_t{kQuadIndices[from + i]} << (16 * i);
            return lanes;
        };
        static_assert(std::endian::native == std::endian::little, "the first index in the lowest lane");
        constexpr std::uint64_t kLow = pack(0, 4);
        constexpr auto kHigh = static_cast<std::uint32_t>(pack(4, 2));
        // No lane carries into the next: first + 3 stays below kMaxVertices.
        const std::uint64_t low = kLow + first * 0x0001000100010001;
        const auto high = static_cast<std::uint32_t>(kHigh + first * 0x00010001);
        std::uint16_t* const at = m_indices.data() + m_indexCount;
        std::memcpy(at, &low, sizeof(low));
        std::memcpy(at + 4, &high, sizeof(high));
        m_indexCount += kQuadIndices.size();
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
