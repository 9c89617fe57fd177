#include "engine/tools/Log.h"

#include "engine/tools/ScopeExit.h"

#include <atomic>
#include <thread>

namespace kro::tools {
namespace {

// No lock: the crash path logs too, and may have interrupted a thread that was logging.
std::atomic<ILogSink*> s_sink = nullptr;
std::atomic<int> s_callsUnderWay = 0;
thread_local int s_ownCallsUnderWay = 0;

} // namespace

ILogSink* setLogSink(ILogSink* sink)
{
    ILogSink* previous = s_sink.exchange(sink);
    while (previous && s_callsUnderWay > s_ownCallsUnderWay)
        std::this_thread::yield();
    return previous;
}

void log(LogLevel level, std::string_view tag, std::string_view text)
{
    ++s_callsUnderWay;
    ++s_ownCallsUnderWay;
    const ScopeExit leave([] {
        --s_ownCallsUnderWay;
        --s_callsUnderWay;
    });
    if (ILogSink* sink = s_sink)
        sink->log(level, tag, text);
}

} // namespace kro::tools
