/*
 * Logs a fatal failure, passes it to the process-wide handler or to standard error, and ends the
 * process.
 */
#include "engine/tools/CriticalError.h"

#include "engine/tools/Log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace kro {
namespace {

std::atomic<CriticalErrorHandler> s_handler = nullptr;

} // namespace

CriticalErrorHandler setCriticalErrorHandler(CriticalErrorHandler handler)
{
    return s_handler.exchange(handler);
}

void raiseCriticalError(std::string_view text)
{
    const std::string line = tools::concat("A critical error occured: ", text);
    tools::log(tools::LogLevel::Critical, "", line);
    if (const CriticalErrorHandler handler = s_handler)
        handler(text);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
    // Also reached when a handler returns. Static destructors and atexit functions do not run.
    std::_Exit(kCriticalErrorStatus);
}

} // namespace kro
