/*
 * Writes text to a log file and supplies the level names and time stamps for it. Both time texts
 * come from formatNow(), which refreshes an offset from UTC shared by all threads and leaves the
 * formatting to formatDateTime(). A thread that has called stopReadingTimeZone() skips the refresh
 * and uses the stored offset.
 */
#include "engine/log/LogFile.h"

#include "engine/io/FileManager.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>

namespace kro::log {
namespace {

constexpr std::size_t kTimeLength = 8;

// Atomic because any logging thread may store it while another reads it. It stays 0, which is UTC,
// until a thread has read the zone.
std::atomic<long> s_utcOffset = 0;
thread_local bool s_mayReadTimeZone = true;

std::string formatNow()
{
    const std::time_t now = std::time(nullptr);
    if (s_mayReadTimeZone) {
        std::tm local{};
        localtime_r(&now, &local);
        s_utcOffset = local.tm_gmtoff;
    }
    return formatDateTime(now, s_utcOffset);
}

} // namespace

LogFile::LogFile(std::string_view name) : m_file(io::FileManager::instance().openFile(io::OpenMode::Write, name))
{
    if (!m_file)
        tools::logError("HTMLLog", "Failed to create log file!");
}

void LogFile::append(std::string_view text)
{
    if (!isOpen())
        return;
    m_file->writeText(text);
    m_file->flush();
}

std::string_view getLevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::None:
        return "None";
    case LogLevel::Critical:
        return "Critical";
    case LogLevel::Error:
        return "Error";
    case LogLevel::Warning:
        return "Warning";
    case LogLevel::Info:
        return "Info";
    case LogLevel::Debug:
        return "Debug";
    }
    return {};
}

std::string getTimeText()
{
    const std::string dateTime = formatNow();
    // The time is the tail of the text: "31.12.26 23:59:59" has 17 characters, so the cut is at 9.
    return dateTime.substr(dateTime.size() - kTimeLength);
}

std::string getDateTimeText()
{
    return formatNow();
}

void stopReadingTimeZone()
{
    s_mayReadTimeZone = false;
}

std::string formatDateTime(std::time_t instant, long utcOffset)
{
    using namespace std::chrono;
    const sys_seconds local{seconds(instant + utcOffset)};
    // Rounds down, also before 1970: instant 0 at offset -3600 falls on the day before and gives
    // "31.12.69 23:00:00".
    const sys_days day = floor<days>(local);
    const year_month_day date(day);
    const hh_mm_ss time(local - day);
    std::array<char, 32> text{};
    const int length =
        std::snprintf(text.data(), text.size(), "%02u.%02u.%02d %02ld:%02ld:%02lld", static_cast<unsigned>(date.day()),
                      static_cast<unsigned>(date.month()), static_cast<int>(date.year()) % 100,
                      static_cast<long>(time.hours().count()), static_cast<long>(time.minutes().count()),
                      static_cast<long long>(time.seconds().count()));
    // snprintf returns a negative number on failure, which then yields an empty text.
    return {text.data(), static_cast<std::size_t>(std::max(length, 0))};
}

} // namespace kro::log
