#pragma once

#include "engine/tools/Color.h"
#include "engine/tools/Vector.h"

#include <array>
#include <cstdint>

namespace kro::render {

struct Outlines;

/// A part of a texture. v counts from the image's first row, so an upright picture has `top` below `bottom`.
struct TextureRect {
    float left = 0;
    float right = 1;
    float bottom = 1;
    float top = 0;
};

/// The level of what stands on no height level. It lies above every camera, so no shader blurs it.
constexpr std::int8_t kNoLevel = 127;

/// A textured quad with all that the shaders learn about it.
struct Quad {
    /// Top left, bottom left, bottom right, top right.
    using Corners = std::array<vec2f, 4>;

    [[nodiscard]] static Corners makeCorners(float left, float right, float bottom, float top)
    {
        return {{{left, top}, {left, bottom}, {right, bottom}, {right, top}}};
    }

    Corners corners{};
    TextureRect textureRect{};
    color topColor{};
    color bottomColor{};
    color highlight{0, 0, 0, 0};
    float highlightFactor = 0;
    float saturation = 1;
    std::int8_t level = kNoLevel;
    /// Of the texture rectangle, when known: then only what can show is drawn. The corners must form a
    /// parallelogram, as those of every quad do.
    const Outlines* outlines = nullptr;
};

/// Has the shaders of solid shapes turn a shape about a point.
struct Pivot {
    vec2f point{0, 0};
    float degrees = 0;
};

} // namespace kro::render
