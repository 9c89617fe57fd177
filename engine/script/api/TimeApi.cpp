/*
 * Lets scripts read the engine's clocks, change the virtual speed and the round, and have a
 * function called later. scheduleEvent packs the function, its `this` and one data value into a
 * ScheduledEvent and hands it to the time manager as a timer.
 */
#include "engine/script/api/TimeApi.h"

#include "engine/script/binding/Binding.h"
#include "engine/time/TimeManager.h"

namespace kro::time {

namespace {

enum class TimeUnit { Virtual = 0, Rounds = 1 };

// Holds the function and its argument itself, as the script call that scheduled it is over when
// the timer fires.
struct ScheduledEvent {
    script::Function function;
    script::Object data;

    void operator()() const { function(data); }
};

TimeManager& manager()
{
    return TimeManager::instance();
}

void scheduleEvent(const script::This& environment, int unit, std::uint32_t delay, script::Object function,
                   script::Object data)
{
    const auto timeUnit = static_cast<TimeUnit>(unit);
    // The cast accepts any int, so the value is checked afterwards; unit 2, for example, returns
    // without adding a timer.
    if (timeUnit != TimeUnit::Virtual && timeUnit != TimeUnit::Rounds)
        return;
    const TimerClock clock = timeUnit == TimeUnit::Virtual ? TimerClock::VirtualMilliseconds : TimerClock::Rounds;
    // The timer takes a point in time, not a delay: at 5000 virtual milliseconds, a delay of 250
    // gives 5250.
    manager().addTimer(clock, manager().getClockValue(clock) + delay,
                       ScheduledEvent{{environment, std::move(function)}, std::move(data)});
}

} // namespace

void registerTimeAPI()
{
    script::publishTable("TimeUnit").set("Virtual", TimeUnit::Virtual).set("Rounds", TimeUnit::Rounds);

    script::bind(script::publishTable("Time"))
        .function("getFrame", [] { return manager().getFrameCount(); })
        .function("getExactTime", [] { return manager().getExactSeconds(); })
        .function("getRealTime", [] { return manager().getRealMilliseconds(); })
        .function("getRealTimeF", [] { return manager().getRealSeconds(); })
        .function("getVirtualTime", [] { return manager().getVirtualMilliseconds(); })
        .function("getVirtualTimeF", [] { return manager().getVirtualSeconds(); })
        .function("getDelta", [] { return manager().getDelta(); })
        .function("getFPS", [] { return manager().getFramesPerSecond(); })
        .function("setVirtualSpeed", [](float speed) { manager().setSpeed(speed); })
        .function("setRound", [](std::uint32_t round) { manager().setRound(round); })
        .function("scheduleEvent", scheduleEvent)
        .function("clearEvents", [] { manager().discardTimers(); });
}

} // namespace kro::time
