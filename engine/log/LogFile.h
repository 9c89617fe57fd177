#pragma once

// What the two file devices share.

#include "engine/io/File.h"
#include "engine/log/ILogDevice.h"

#include <ctime>

namespace kro::log {

/// A text file in the writable folder, flushed after every piece so that a crash loses nothing. One that could not be
/// created, which is logged, swallows the text.
class LogFile {
public:
    explicit LogFile(std::string_view name);

    [[nodiscard]] bool isOpen() const { return m_file && !m_isClosed; }
    void append(std::string_view text);
    /// Takes no more text. The file itself is released with this object: releasing it takes the file system's lock,
    /// which a thread that crashed may hold.
    void close() { m_isClosed = true; }

private:
    io::FilePointer m_file;
    bool m_isClosed = false;
};

/// Empty for a value that is no single level.
[[nodiscard]] std::string_view getLevelName(LogLevel level);

/// The local time, as in "23:59:59" and "31.12.26 23:59:59".
[[nodiscard]] std::string getTimeText();
[[nodiscard]] std::string getDateTimeText();

/// From now on this thread tells the time by the last offset from UTC that was read: the C library reads the zone
/// under a lock that a thread which crashed may hold.
void stopReadingTimeZone();

/// As in "31.12.26 23:59:59", for an instant seen at an offset from UTC in seconds. Pure arithmetic.
[[nodiscard]] std::string formatDateTime(std::time_t instant, long utcOffset);

} // namespace kro::log
