#pragma once

// Scripts and files can hand in any number, so conversions here are defined for all of them.

#include "engine/tools/Vector.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace kro::tools {

/// Truncates toward zero and saturates; NaN gives 0.
[[nodiscard]] constexpr std::int32_t toInt32(double value)
{
    using Limits = std::numeric_limits<std::int32_t>;
    if (value >= Limits::max())
        return Limits::max();
    if (value > Limits::min())
        return static_cast<std::int32_t>(value);
    return value < 0 ? Limits::min() : 0;
}

/// Truncates toward zero and saturates; NaN gives 0.
[[nodiscard]] constexpr std::uint8_t toByte(float value)
{
    constexpr std::uint8_t kMax = std::numeric_limits<std::uint8_t>::max();
    if (value >= kMax)
        return kMax;
    return value > 0 ? static_cast<std::uint8_t>(value) : 0;
}

constexpr std::uint32_t kMillisecondsPerSecond = 1000;

/// A duration that a script gives in milliseconds, counted from now. It is truncated toward zero and saturates at the
/// largest 32-bit signed integer (some 24 days); a negative one, or NaN, is over at once, since a time before now would
/// leave what waits for it waiting for ever.
[[nodiscard]] constexpr std::uint32_t toDuration(double milliseconds)
{
    const std::int32_t whole = toInt32(milliseconds);
    return whole > 0 ? static_cast<std::uint32_t>(whole) : 0;
}

[[nodiscard]] constexpr float toSeconds(std::uint32_t milliseconds)
{
    return static_cast<float>(milliseconds) / kMillisecondsPerSecond;
}

[[nodiscard]] constexpr float toRadians(float degrees)
{
    return degrees * (std::numbers::pi_v<float> / 180);
}

[[nodiscard]] constexpr float toDegrees(float radians)
{
    return radians * (180 / std::numbers::pi_v<float>);
}

/// The unit vector at an angle in degrees from the x axis towards the y axis: its cosine and sine, within a unit in the
/// last place or so. Whole quarter turns come off exactly, so a turn by 90° or 180° is exact, and what is left, at most
/// 45°, needs only short series. Inline, and without the library's call, as every turned sprite asks in every frame.
[[nodiscard]] inline vec2f toDirection(float degrees)
{
    // Beyond this, whole quarters would no longer come off exactly; NaN and infinities go there too.
    constexpr float kLargestExact = 1e6F;
    if (!(std::abs(degrees) <= kLargestExact)) [[unlikely]]
        return {std::cos(toRadians(degrees)), std::sin(toRadians(degrees))};

    constexpr float kQuarterTurn = 90;
    // Rounds to the nearest whole number without a call: adding this pushes the fraction out of the mantissa. A
    // product that lies a hair off a half may round either way; what is left is then a hair over 45°, which the series
    // take as well.
    constexpr float kRounder = 0x1.8p23F;
    const float quarters = (degrees * (1 / kQuarterTurn) + kRounder) - kRounder;
    const float x = toRadians(degrees - quarters * kQuarterTurn);
    const float z = x * x;
    const float z2 = z * z;
    // Taylor series, which at 45° leave less than 2e-9 out, summed in pairs rather than term by term, as each term
    // would wait for the one before.
    const float sine = x + x * z * ((-1.0F / 6 + z * (1.0F / 120)) + z2 * (-1.0F / 5040 + z * (1.0F / 362880)));
    const float cosine =
        (1 + z * (-1.0F / 2)) + z2 * ((1.0F / 24 + z * (-1.0F / 720)) + z2 * (1.0F / 40320 + z * (-1.0F / 3628800)));

    // Each quarter turns (cos, sin) into (-sin, cos). Without branches, as turned sprites come in no order.
    const auto quarter = static_cast<std::uint32_t>(static_cast<std::int32_t>(quarters));
    const std::uint32_t swap = 0 - (quarter & 1);
    const auto cosineBits = std::bit_cast<std::uint32_t>(cosine);
    const auto sineBits = std::bit_cast<std::uint32_t>(sine);
    constexpr int kToSignBit = 30;
    return {std::bit_cast<float>(((cosineBits & ~swap) | (sineBits & swap)) ^ ((quarter + 1) & 2) << kToSignBit),
            std::bit_cast<float>(((sineBits & ~swap) | (cosineBits & swap)) ^ (quarter & 2) << kToSignBit)};
}

} // namespace kro::tools
