/*
 * Reads the clock once per update, derives the frame's time values and frame rate from it, then
 * fires the timers that are due. The walk gathers all timers in m_untested and either fires each
 * one or passes it on to m_waiting, while callbacks add to m_pending. As these lists are members,
 * a callback may itself fire or discard all timers in the middle of the walk.
 */
#include "engine/time/TimeManager.h"

#include "engine/time/Clock.h"

#include <cmath>
#include <utility>

namespace kro::time {
namespace {

constexpr std::int64_t kMicrosecondsPerMillisecond = 1'000;
constexpr std::int64_t kMicrosecondsPerSecond = 1'000'000;

float toSeconds(double microseconds)
{
    return static_cast<float>(microseconds / kMicrosecondsPerSecond);
}

std::uint32_t toWrappedMilliseconds(double microseconds)
{
    constexpr double kWrap = 0x1p32;
    // 4294967301 ms wraps to 5. Virtual time is negative after a long enough spell at negative
    // speed; the step through a signed integer then turns -1 ms into 4294967295, where a direct
    // conversion would be undefined.
    const double milliseconds = std::fmod(microseconds / kMicrosecondsPerMillisecond, kWrap);
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(milliseconds));
}

/// The timer leaves its list first, so that its callback may do anything to the lists.
void fireFirst(std::list<Timer>& timers)
{
    const Timer timer = std::move(timers.front());
    timers.pop_front();
    timer.callback();
}

} // namespace

void TimeManager::update()
{
    ++m_frameCount;
    catchUp();
}

void TimeManager::catchUp()
{
    readClock();
    countFrame();
    fireDueTimers();
}

void TimeManager::readClock()
{
    const std::int64_t now = m_clock.getElapsed().count();
    const auto delta = static_cast<double>(now - std::exchange(m_realMicroseconds, now));
    m_virtualMicroseconds += m_speed * delta;

    m_delta = toSeconds(delta);
    m_realSeconds = toSeconds(static_cast<double>(now));
    m_realMilliseconds = toWrappedMilliseconds(static_cast<double>(now));
    m_virtualSeconds = toSeconds(m_virtualMicroseconds);
    m_virtualMilliseconds = toWrappedMilliseconds(m_virtualMicroseconds);
}

void TimeManager::countFrame()
{
    ++m_framesInWindow;
    const std::int64_t now = m_realMicroseconds / kMicrosecondsPerMillisecond * kMicrosecondsPerMillisecond;
    // The frame that ends the window counts in it: with frames every 20 ms from 2000 ms and the
    // end at 3000, it publishes 50.
    if (now >= m_windowEndMicroseconds) {
        m_framesPerSecond = std::exchange(m_framesInWindow, 0);
        m_windowEndMicroseconds = now + kMicrosecondsPerSecond;
    }
}

float TimeManager::getExactSeconds() const
{
    return toSeconds(static_cast<double>(m_clock.getElapsed().count()));
}

void TimeManager::setSpeed(float speed)
{
    if (std::isfinite(speed))
        m_speed = speed;
}

std::uint32_t TimeManager::getClockValue(TimerClock clock) const
{
    switch (clock) {
    case TimerClock::RealMilliseconds:
        return m_realMilliseconds;
    case TimerClock::VirtualMilliseconds:
        return m_virtualMilliseconds;
    case TimerClock::Frames:
        return m_frameCount;
    case TimerClock::Rounds:
        return m_round;
    }
    return 0;
}

void TimeManager::addTimer(TimerClock clock, std::uint32_t due, std::function<void()> callback)
{
    // Not tested before the next walk, even if it is already due, so a callback that adds timers
    // does not prolong the current one.
    m_pending.push_back({clock, due, std::move(callback)});
}

void TimeManager::fireDueTimers()
{
    m_untested = takeAllTimers();
    while (!m_untested.empty()) {
        // Reads the value anew for each timer: a callback that raises the round can make a later
        // timer due in this same walk.
        if (getClockValue(m_untested.front().clock) >= m_untested.front().due)
            fireFirst(m_untested);
        else
            m_waiting.splice(m_waiting.end(), m_untested, m_untested.begin());
    }
}

void TimeManager::fireAllTimers()
{
    for (std::list<Timer> timers = takeAllTimers(); !timers.empty();)
        fireFirst(timers);
    discardTimers();
}

void TimeManager::discardTimers()
{
    takeAllTimers();
}

std::list<Timer> TimeManager::takeAllTimers()
{
    std::list<Timer> timers;
    // Oldest list first, which keeps the order of firing.
    for (std::list<Timer>* part : {&m_waiting, &m_untested, &m_pending})
        timers.splice(timers.end(), *part);
    return timers;
}

} // namespace kro::time
