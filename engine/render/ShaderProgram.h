#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kro::render {

/// The vertex inputs that a shader may declare; ShaderProgram.cpp has their names.
enum class Attribute : std::uint8_t {
    Position,
    Secondary,
    VertexColor0,
    VertexColor1,
    TexCoords0,
    TexCoords1,
    TexCoords2,
    TexCoords3,
    Luminosity,
    Normals,
    Scale,
    Saturation0,
    Saturation1,
    Rotation,
    Factor,
    Level,
    Flags,
    Texture0,
    Texture1,
    Texture2,
    Texture3,
    Texture4,
    Texture5,
    Texture6,
    Texture7,
};

enum class Uniform : std::uint8_t {
    Translation,
    Offset,
    OffsetTable,
    Scale,
    AmbientColor,
    TexSamplers,
    UseTexturing,
    ScissorArea,
    Seed,
    Factor,
    Level,
    FrameBufferSize,
};

constexpr std::size_t kAttributeCount = static_cast<std::size_t>(Attribute::Texture7) + 1;
constexpr std::size_t kUniformCount = static_cast<std::size_t>(Uniform::FrameBufferSize) + 1;

/// The number of textures that one batch can use.
constexpr std::size_t kTextureUnits = 8;

/// A linked pair of shaders. The render manager makes them and keeps each at its address for the whole run.
class ShaderProgram {
public:
    /// The location of an input that the program does not use.
    static constexpr std::int32_t kAbsent = -1;

    ShaderProgram(std::string vertexPath, std::string fragmentPath);
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ~ShaderProgram();

    /// Loads both shaders and links them, in place of the program linked before. Any failure is a critical error.
    void link();

    [[nodiscard]] std::uint32_t getGlName() const { return m_glName; }
    [[nodiscard]] std::int32_t getLocation(Attribute name) const
    {
        return m_attributes[static_cast<std::size_t>(name)];
    }
    [[nodiscard]] std::int32_t getLocation(Uniform name) const { return m_uniforms[static_cast<std::size_t>(name)]; }

private:
    void findLocations();

    std::string m_vertexPath;
    std::string m_fragmentPath;
    std::uint32_t m_glName = 0;
    std::array<std::int32_t, kAttributeCount> m_attributes{};
    std::array<std::int32_t, kUniformCount> m_uniforms{};
};

} // namespace kro::render
