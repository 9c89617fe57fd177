#pragma once

#include "engine/tools/String.h"

#include <cstdint>
#include <string_view>

namespace kro::tools {

/// The values are bits, so that a set of levels is a mask.
enum class LogLevel : std::uint32_t { None = 0, Critical = 1, Error = 2, Warning = 4, Info = 8, Debug = 16 };

/// Where log lines go. It is called on whichever thread logs.
class ILogSink {
public:
    virtual void log(LogLevel level, std::string_view tag, std::string_view text) = 0;

protected:
    ~ILogSink() = default;
};

/// Installs the sink (null for none) and returns the previous one. Waits for calls that still run in that one, so the
/// caller may then destroy it.
ILogSink* setLogSink(ILogSink* sink);

/// The one logging call: safe on any thread and at any time. Without a sink the line is dropped.
void log(LogLevel level, std::string_view tag, std::string_view text);

// The pieces of a line are joined as by `concat`.

template <class... Pieces>
void logCritical(std::string_view tag, const Pieces&... pieces)
{
    log(LogLevel::Critical, tag, concat(pieces...));
}

template <class... Pieces>
void logError(std::string_view tag, const Pieces&... pieces)
{
    log(LogLevel::Error, tag, concat(pieces...));
}

template <class... Pieces>
void logWarning(std::string_view tag, const Pieces&... pieces)
{
    log(LogLevel::Warning, tag, concat(pieces...));
}

template <class... Pieces>
void logInfo(std::string_view tag, const Pieces&... pieces)
{
    log(LogLevel::Info, tag, concat(pieces...));
}

template <class... Pieces>
void logDebug(std::string_view tag, const Pieces&... pieces)
{
    log(LogLevel::Debug, tag, concat(pieces...));
}

} // namespace kro::tools
