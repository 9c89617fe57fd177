#pragma once

#include <bit>
#include <cstdint>
#include <string_view>

namespace kro {

/// Four bytes in the order that OpenGL and the stored files expect. Opaque white by default.
struct color {
    static constexpr std::uint8_t kMax = 255;

    std::uint8_t r = kMax;
    std::uint8_t g = kMax;
    std::uint8_t b = kMax;
    std::uint8_t a = kMax;

    /// The packed form has red in its lowest byte.
    [[nodiscard]] static constexpr color fromPacked(std::uint32_t packed) { return std::bit_cast<color>(packed); }
    [[nodiscard]] constexpr std::uint32_t toPacked() const { return std::bit_cast<std::uint32_t>(*this); }

    /// Overwrites the colour from "#RRGGBB" or "RRGGBBAA". Both are read as one hexadecimal number, so a short text
    /// fills the last channels. An empty text, or a "#" without a number, changes nothing.
    void fromString(std::string_view text);

    /// `t` is the share of `a`: 1 gives `a` and 0 gives `b`.
    [[nodiscard]] static color lerp(float t, color a, color b);

    friend constexpr bool operator==(color, color) = default;
};

} // namespace kro
