/*
 * Draws numbers from one shared Mersenne Twister. The helpers all go through random(), so a result
 * depends on the seed and on the calls made before it.
 */
#include "engine/tools/Random.h"

#include "engine/tools/Math.h"

#include <algorithm>
#include <random>

namespace kro::tools {
namespace {

std::mt19937 s_generator;

} // namespace

void seedRandom(std::uint32_t seed)
{
    s_generator.seed(seed);
}

int random()
{
    return static_cast<int>(s_generator() % (kRandomMax + 1));
}

std::int32_t randomInteger(std::int32_t min, std::int32_t max)
{
    if (max < min)
        std::swap(min, max);
    // The span is taken in 64 bits, as that of the full range overflows 32.
    return min == max ? min : static_cast<std::int32_t>(min + random() % (std::int64_t{max} - min + 1));
}

bool randomChance(int percent)
{
    return randomInteger(1, 100) <= percent;
}

float random(float min, float max)
{
    // The widest range whose hundredths the generator can still reach.
    constexpr double kFineRangeLimit = 320;
    constexpr double kFineStepsPerUnit = 100;
    constexpr float kFineStep = 0.01f;

    if (min == max)
        return min;
    if (max < min)
        std::swap(min, max);
    // The added step makes `max` reachable: 0 to 2.5 gives 250 steps, so the remainder by 251 is 0
    // to 250. A NaN range gives a divisor of 1, not 0.
    const auto draw = [](double steps) { return static_cast<float>(random() % std::max(toInt32(steps + 1), 1)); };
    const double range = static_cast<double>(max) - min;
    return range > kFineRangeLimit ? min + draw(range) : min + draw(range * kFineStepsPerUnit) * kFineStep;
}

} // namespace kro::tools
