#pragma once

// What the two file devices share.

#include "engine/io/File.h"
#include "engine/log/ILogDevice.h"

namespace kro::log {

/// A text file in the writable folder, flushed after every piece so that a crash loses nothing. One that could not be
/// created, which is logged, swallows the text.
class LogFile {
public:
    explicit LogFile(std::string_view name);

    [[nodiscard]] bool isOpen() const { return static_cast<bool>(m_file); }
    void append(std::string_view text);
    void close() { m_file.reset(); }

private:
    io::FilePointer m_file;
};

/// Empty for a value that is no single level.
[[nodiscard]] std::string_view getLevelName(LogLevel level);

/// The local time, as in "23:59:59" and "31.12.26 23:59:59".
[[nodiscard]] std::string getTimeText();
[[nodiscard]] std::string getDateTimeText();

} // namespace kro::log
