/*
 * Derives elapsed times from the platform's clock.
 */
#include "engine/platform/IPlatform.h"

#include "engine/time/Clock.h"

namespace kro {

std::int32_t IPlatform::getMilliseconds() const
{
    // Drops fractions of a millisecond; 32 bits hold 2147483647 ms, about 24.8 days.
    return static_cast<std::int32_t>(duration_cast<std::chrono::milliseconds>(getClock().getElapsed()).count());
}

float IPlatform::getSeconds() const
{
    return getClock().getSeconds();
}

} // namespace kro
