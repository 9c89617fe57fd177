#pragma once

#include <cstddef>

namespace kro::platform::os {

/// Lets the heap keep up to that many free bytes at its top instead of handing them back to the system at once. A
/// process that frees and takes again megabytes every frame would otherwise fault every page of them in anew.
void keepFreedHeapMemory(std::size_t bytes);

} // namespace kro::platform::os
