#include "engine/log/LogFile.h"

#include "engine/io/FileManager.h"

#include <array>
#include <ctime>

namespace kro::log {
namespace {

std::string formatNow(const char* format)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 32> text{};
    return {text.data(), std::strftime(text.data(), text.size(), format, &local)};
}

} // namespace

LogFile::LogFile(std::string_view name) : m_file(io::FileManager::instance().openFile(io::OpenMode::Write, name))
{
    if (!m_file)
        tools::logError("HTMLLog", "Failed to create log file!");
}

void LogFile::append(std::string_view text)
{
    if (!m_file)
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
    return formatNow("%H:%M:%S");
}

std::string getDateTimeText()
{
    return formatNow("%d.%m.%y %H:%M:%S");
}

} // namespace kro::log
