#pragma once

// What scripts set before they build clouds or rain. Any values are safe: an inverted range is taken in order, and
// counts are kept between 0 and a limit.

#include <cstdint>

namespace game::tactical {

enum class CloudType : std::int32_t { Default, Fog, StaticFog, SunHighlights };

/// Each sprite draws its own values from these ranges.
struct WeatherSpriteRanges {
    float minScale = 1;
    float maxScale = 1;
    /// World units per second.
    float minVelocity = 1;
    float maxVelocity = 1;
    /// From 0 to 1.
    float minAlpha = 1;
    float maxAlpha = 1;
};

struct CloudSettings : WeatherSpriteRanges {
    std::int32_t minClouds = 1;
    std::int32_t maxClouds = 1;
    /// A CloudType; any other number acts as Fog.
    std::int32_t type = 0;
};

/// The counts are for each 1024 pixels of the window's width.
struct RainSettings : WeatherSpriteRanges {
    std::int32_t minDrops = 1;
    std::int32_t maxDrops = 1;
    /// Drawn from that range when the rain is built.
    std::int32_t dropCount = 0;
    std::int32_t numSplats = 0;
};

} // namespace game::tactical
