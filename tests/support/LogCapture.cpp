/*
 * Sits in front of the previous log sink: a line is stored under the mutex, then handed on. Tests
 * take out the lines they expect; warnings and errors still stored at destruction become test
 * failures.
 */
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace test {

using kro::tools::Lock;
using kro::tools::LogLevel;

LogCapture::LogCapture()
{
    // Fetches the old sink before this one goes live, since log() may then run on another thread
    // and reads m_previous without the lock.
    m_previous = kro::tools::setLogSink(nullptr);
    kro::tools::setLogSink(this);
}

LogCapture::~LogCapture()
{
    // A log manager that was destroyed first has taken this sink out, and must not be put back.
    if (kro::tools::ILogSink* current = kro::tools::setLogSink(m_previous); current != this)
        kro::tools::setLogSink(current);
    for (const std::string& text : takeProblems())
        ADD_FAILURE() << "Unexpected in the log: " << text;
}

std::size_t LogCapture::take(std::string_view fragment)
{
    const Lock lock(m_mutex);
    return std::erase_if(m_lines, [&](const Line& line) { return line.text.find(fragment) != std::string::npos; });
}

std::vector<std::string> LogCapture::takeProblems()
{
    const Lock lock(m_mutex);
    // Lower levels are the more severe ones.
    const auto isProblem = [](const Line& line) { return line.level <= LogLevel::Warning; };
    std::vector<std::string> texts;
    for (const Line& line : m_lines) {
        if (isProblem(line))
            texts.push_back(line.text);
    }
    std::erase_if(m_lines, isProblem);
    return texts;
}

std::vector<LogCapture::Line> LogCapture::getLines() const
{
    const Lock lock(m_mutex);
    return m_lines;
}

void LogCapture::log(LogLevel level, std::string_view tag, std::string_view text)
{
    {
        const Lock lock(m_mutex);
        m_lines.push_back({level, std::string(tag), std::string(text)});
    }
    // Outside the lock, so that the previous sink does not run while our mutex is held.
    if (m_previous)
        m_previous->log(level, tag, text);
}

} // namespace test
