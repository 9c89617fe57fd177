#pragma once

#include <algorithm>
#include <chrono>

/// The toolkit's main loop, turned by hand. Its callbacks only take notes and never run code from outside this module,
/// so the loop is never entered twice.
namespace kro::browser::detail {

using Clock = std::chrono::steady_clock;

/// Handles what has arrived, without waiting, and gives up on a flood after a few milliseconds.
void dispatchPendingEvents();

/// Sleeps until something arrives, at most until `deadline`, and handles it.
void awaitEvent(Clock::time_point deadline);

/// Measures how long a page has kept us waiting across frames. A long gap between two ticks counts little: the program
/// was busy or stopped, and the page may have been waiting for it.
class Stopwatch {
public:
    void restart() { *this = {}; }

    Clock::duration tick()
    {
        constexpr Clock::duration kLongestStep = std::chrono::milliseconds(250);
        const auto now = Clock::now();
        m_elapsed += std::min(now - m_lastTick, kLongestStep);
        m_lastTick = now;
        return m_elapsed;
    }

private:
    Clock::time_point m_lastTick = Clock::now();
    Clock::duration m_elapsed{};
};

} // namespace kro::browser::detail
