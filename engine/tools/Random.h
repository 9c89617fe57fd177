#pragma once

// The engine's one random generator. Main thread only.

#include <cstdint>

namespace kro::tools {

constexpr int kRandomMax = 32767;

void seedRandom(std::uint32_t seed);

/// From 0 to kRandomMax, both included.
[[nodiscard]] int random();

/// From `min` to `max`, both included. An inverted range is taken in order, and a single value draws nothing.
[[nodiscard]] std::int32_t randomInteger(std::int32_t min, std::int32_t max);

/// True in that many of a hundred calls.
[[nodiscard]] bool randomChance(int percent);

/// From `min` to `max`, both included: in hundredths for ranges up to 320, else in whole steps. An inverted range is
/// taken in order.
[[nodiscard]] float random(float min, float max);

} // namespace kro::tools
