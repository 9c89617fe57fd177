#pragma once

// What a process holds that a leak would make grow, read from the kernel and the graphics driver.

#include <cstdint>
#include <string>

namespace soak {

struct Holdings {
    std::int64_t residentKiB = 0;
    std::int64_t openFiles = 0;
    /// Textures, buffers, framebuffers, renderbuffers, shaders and programs of the current context.
    std::int64_t glObjects = 0;
};

[[nodiscard]] Holdings measureHoldings();

[[nodiscard]] std::string describe(const Holdings& holdings);

} // namespace soak
