#pragma once

#include "engine/time/Clock.h"
#include "engine/time/TimeManager.h"

namespace test {

/// Stands still until it is told to move.
class ManualClock final : public kro::time::IClock {
public:
    [[nodiscard]] std::chrono::microseconds getElapsed() const override { return m_elapsed; }
    void advance(std::chrono::microseconds duration) { m_elapsed += duration; }

private:
    std::chrono::microseconds m_elapsed{0};
};

/// The TimeManager on a ManualClock, after its first update at time 0.
class SteppedTime {
public:
    SteppedTime() { m_manager.update(); }

    /// One frame that took that long.
    void step(std::chrono::microseconds duration)
    {
        m_clock.advance(duration);
        m_manager.update();
    }

    [[nodiscard]] ManualClock& getClock() { return m_clock; }
    [[nodiscard]] kro::time::TimeManager& getManager() { return m_manager; }

private:
    ManualClock m_clock;
    kro::time::TimeManager m_manager{m_clock};
};

} // namespace test
