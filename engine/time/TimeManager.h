#pragma once

// The frame clock.
//
// - Its values change only in `update`, so everything within a frame sees the same time.
// - Real time follows the clock; virtual time runs at `speed` times that. The millisecond counts wrap at 32 bits.
// - Main thread only.

#include "engine/tools/Singleton.h"

#include <cstdint>
#include <functional>
#include <list>

namespace kro::time {

class IClock;

enum class TimerClock { RealMilliseconds, VirtualMilliseconds, Frames, Rounds };

struct Timer {
    TimerClock clock;
    std::uint32_t due;
    std::function<void()> callback;
};

class TimeManager final : public tools::Singleton<TimeManager> {
public:
    explicit TimeManager(const IClock& clock) : m_clock(clock) {}

    /// Starts a frame: reads the clock, then fires the timers that are due in the order they were added.
    void update();
    /// The same without raising the frame count.
    void catchUp();

    [[nodiscard]] std::uint32_t getRealMilliseconds() const { return m_realMilliseconds; }
    [[nodiscard]] float getRealSeconds() const { return m_realSeconds; }
    [[nodiscard]] std::uint32_t getVirtualMilliseconds() const { return m_virtualMilliseconds; }
    [[nodiscard]] float getVirtualSeconds() const { return m_virtualSeconds; }
    /// The real seconds between the last two updates.
    [[nodiscard]] float getDelta() const { return m_delta; }
    /// The clock at this moment, not at the start of the frame.
    [[nodiscard]] float getExactSeconds() const;
    [[nodiscard]] std::uint32_t getFrameCount() const { return m_frameCount; }
    [[nodiscard]] std::int32_t getFramesPerSecond() const { return m_framesPerSecond; }

    [[nodiscard]] float getSpeed() const { return m_speed; }
    /// Ignores a speed that is not finite, from which virtual time could never recover.
    void setSpeed(float speed);
    [[nodiscard]] std::uint32_t getRound() const { return m_round; }
    void setRound(std::uint32_t round) { m_round = round; }

    [[nodiscard]] std::uint32_t getClockValue(TimerClock clock) const;

    /// The callback runs once, at the first later update that finds `clock` at or past `due`.
    void addTimer(TimerClock clock, std::uint32_t due, std::function<void()> callback);
    /// Fires every timer, due or not, and drops those that their callbacks add. May be called from a timer.
    void fireAllTimers();
    /// Destroys every timer's callback without calling it. May be called from a timer.
    void discardTimers();

private:
    void readClock();
    void countFrame();
    void fireDueTimers();
    std::list<Timer> takeAllTimers();

    const IClock& m_clock;
    // The sums are kept exact; a float would stop taking up frame deltas after some hours.
    std::int64_t m_realMicroseconds = 0;
    double m_virtualMicroseconds = 0;

    std::uint32_t m_realMilliseconds = 0;
    std::uint32_t m_virtualMilliseconds = 0;
    float m_realSeconds = 0;
    float m_virtualSeconds = 0;
    float m_delta = 0;
    float m_speed = 1;
    std::uint32_t m_round = 0;
    std::uint32_t m_frameCount = 0;

    std::int32_t m_framesPerSecond = 60;
    std::int32_t m_framesInWindow = 0;
    std::int64_t m_windowEndMicroseconds = 0;

    // From the oldest timer to the newest: passed over by the latest walk, not yet reached by it, added since it began.
    std::list<Timer> m_waiting;
    std::list<Timer> m_untested;
    std::list<Timer> m_pending;
};

} // namespace kro::time
