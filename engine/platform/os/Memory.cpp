/*
 * Sets glibc's trim threshold, capped because mallopt takes an int: a request of 4 GiB becomes
 * 2147483647.
 */
#include "engine/platform/os/Memory.h"

#include <malloc.h>

#include <algorithm>
#include <limits>

namespace kro::platform::os {

void keepFreedHeapMemory(std::size_t bytes)
{
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(std::min<std::size_t>(bytes, std::numeric_limits<int>::max())));
}

} // namespace kro::platform::os
