#pragma once

// Random variation, so that many copies of one picture do not look alike. A factor of 0 keeps a value and 1 replaces
// it by the random one; beyond that range a channel keeps its low eight bits. Alpha is never changed.

#include "engine/tools/Color.h"

namespace game {

/// Blends each channel toward a random value of its own.
[[nodiscard]] kro::color varyRGB(kro::color tint, float red, float green, float blue);

/// Blends all channels toward one random grey.
[[nodiscard]] kro::color jitterColor(kro::color tint, float factor);

/// Blends toward a random saturation from 0.001 to 1.
[[nodiscard]] float jitterSaturation(float saturation, float factor);

/// An opaque colour from channels of 0 to 1, truncated to bytes.
[[nodiscard]] kro::color colorFromFactors(float red, float green, float blue);

} // namespace game
