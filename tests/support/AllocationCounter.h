#pragma once

#include <cstddef>

namespace test {

/// Counts the calls of `operator new` that this program's own code makes on this thread from now on. What the graphics
/// driver and other shared libraries allocate for themselves is not counted.
class AllocationCounter {
public:
    AllocationCounter();

    [[nodiscard]] std::size_t getCount() const;

private:
    std::size_t m_start;
};

} // namespace test
