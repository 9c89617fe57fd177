#pragma once

#include "engine/tools/Log.h"

namespace kro::log {

using tools::LogLevel;

/// Takes log lines. It is called under the log's lock on whichever thread logs; lines that it logs itself are dropped.
class ILogDevice {
public:
    virtual ~ILogDevice() = default;

    void write(LogLevel level, std::string_view tag, std::string_view text) { writeEntry(level, tag, text); }

    /// Completes the output for a process that ends without running destructors. No line follows.
    virtual void close() {}

protected:
    virtual void writeEntry(LogLevel level, std::string_view tag, std::string_view text) = 0;
};

} // namespace kro::log
