#pragma once

#include "engine/tools/Log.h"
#include "engine/tools/Mutex.h"

#include <string>
#include <vector>

namespace test {

/// Records what is logged while it lives and passes it on to the sink that was there before. A warning or an error
/// that the test has not taken by the end fails the test.
class LogCapture final : public kro::tools::ILogSink {
public:
    struct Line {
        kro::tools::LogLevel level;
        std::string tag;
        std::string text;
    };

    LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    ~LogCapture();

    /// Removes the lines that contain `fragment` and returns how many they were.
    std::size_t take(std::string_view fragment);
    /// Removes the warnings and errors and returns their texts.
    std::vector<std::string> takeProblems();
    [[nodiscard]] std::vector<Line> getLines() const;

    void log(kro::tools::LogLevel level, std::string_view tag, std::string_view text) override;

private:
    mutable kro::tools::Mutex m_mutex;
    std::vector<Line> m_lines;
    kro::tools::ILogSink* m_previous = nullptr;
};

} // namespace test
