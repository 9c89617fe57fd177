/*
 * Varies colours and saturation through one linear blend toward a random target. Channels become
 * fractions for the blend and bytes again after it.
 */
#include "game/map/ColorJitter.h"

#include "engine/tools/Math.h"
#include "engine/tools/Random.h"

namespace game {

using kro::color;

namespace {

constexpr float kPerByteStep = 1.0F / color::kMax;
constexpr int kSaturationSteps = 1000;

std::uint8_t toChannel(float fraction)
{
    return static_cast<std::uint8_t>(kro::tools::toInt32(fraction * color::kMax));
}

float blend(double old, double target, float factor)
{
    // With old 0.2, target 1 and factor 0.25 the result is 0.25 + 0.75 * 0.2, which is 0.4.
    return static_cast<float>(target * factor + (1.0 - factor) * old);
}

std::uint8_t blendChannel(std::uint8_t old, std::uint8_t target, float factor)
{
    return toChannel(blend(old * kPerByteStep, target * kPerByteStep, factor));
}

std::uint8_t randomByte()
{
    return static_cast<std::uint8_t>(kro::tools::random());
}

} // namespace

color varyRGB(color tint, float red, float green, float blue)
{
    // Braces evaluate from left to right, so the draws are in the order red, green, blue.
    return {blendChannel(tint.r, randomByte(), red), blendChannel(tint.g, randomByte(), green),
            blendChannel(tint.b, randomByte(), blue), tint.a};
}

color jitterColor(color tint, float factor)
{
    // Drawn once, before the channels: a draw for each would add colour instead of grey.
    const std::uint8_t grey = randomByte();
    return {blendChannel(tint.r, grey, factor), blendChannel(tint.g, grey, factor), blendChannel(tint.b, grey, factor),
            tint.a};
}

float jitterSaturation(float saturation, float factor)
{
    // The added 1 keeps the target above 0: a draw of 2500 gives step 501, so 0.501.
    const int step = kro::tools::random() % kSaturationSteps + 1;
    return blend(saturation, static_cast<double>(step) / kSaturationSteps, factor);
}

color colorFromFactors(float red, float green, float blue)
{
    return {toChannel(red), toChannel(green), toChannel(blue), color::kMax};
}

} // namespace game
