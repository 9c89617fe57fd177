#include "tests/support/AllocationCounter.h"

namespace {

thread_local std::size_t s_allocations = 0;

} // namespace

// The linker's --wrap sends our calls of the two forms of `operator new` here; sanitizers keep their own allocator.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {

void* __real__Znwm(std::size_t size);
void* __real__Znam(std::size_t size);

void* __wrap__Znwm(std::size_t size)
{
    ++s_allocations;
    return __real__Znwm(size);
}

void* __wrap__Znam(std::size_t size)
{
    ++s_allocations;
    return __real__Znam(size);
}
}
// NOLINTEND(bugprone-reserved-identifier)

namespace test {

AllocationCounter::AllocationCounter() : m_start(s_allocations)
{
}

std::size_t AllocationCounter::getCount() const
{
    return s_allocations - m_start;
}

} // namespace test
