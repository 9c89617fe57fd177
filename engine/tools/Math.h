#pragma once

// Scripts and files can hand in any number, so conversions here are defined for all of them.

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

} // namespace kro::tools
