#include "engine/log/LogManager.h"

#include "engine/log/LogFile.h"
#include "engine/tools/ScopeExit.h"

#include <algorithm>
#include <thread>

namespace kro::log {
namespace {

constexpr std::chrono::seconds kLockPatience{2};

thread_local bool s_isInsideDevice = false;

} // namespace

LogManager::LogManager()
{
    m_previousSink = tools::setLogSink(this);
}

LogManager::~LogManager()
{
    tools::setLogSink(m_previousSink);
}

void LogManager::log(LogLevel level, std::string_view tag, std::string_view text)
{
    // Without the lock, so that a log with nowhere to write costs nothing, whoever holds the lock.
    if ((static_cast<std::uint32_t>(level) & m_levelMask) == 0 || m_deviceCount == 0 || s_isInsideDevice)
        return;
    s_isInsideDevice = true;
    const tools::ScopeExit leave([] { s_isInsideDevice = false; });

    const tools::Lock lock(m_mutex);
    if (!passesTagFilter(level, tag))
        return;
    for (ILogDevice* device : m_devices)
        device->write(level, tag, text);
}

bool LogManager::passesTagFilter(LogLevel level, std::string_view tag) const
{
    return m_tagFilter.empty() || level <= LogLevel::Error || m_tagFilter.contains(tag);
}

void LogManager::addDevice(ILogDevice* device)
{
    const tools::Lock lock(m_mutex);
    if (std::ranges::count(m_devices, device) == 0)
        m_devices.push_back(device);
    m_deviceCount = m_devices.size();
}

void LogManager::removeDevice(ILogDevice* device)
{
    const tools::Lock lock(m_mutex);
    std::erase(m_devices, device);
    m_deviceCount = m_devices.size();
}

void LogManager::clearDevices()
{
    const tools::Lock lock(m_mutex);
    m_devices.clear();
    m_deviceCount = 0;
}

void LogManager::addTagToFilter(std::string tag)
{
    const tools::Lock lock(m_mutex);
    m_tagFilter.insert(std::move(tag));
}

void LogManager::clearTagFilter()
{
    const tools::Lock lock(m_mutex);
    m_tagFilter.clear();
}

void LogManager::closeDevices(std::span<const Line> lastLines)
{
    // Keeps every other thread from queueing for the lock.
    m_levelMask = 0;
    stopReadingTimeZone();
    tools::Lock lock(m_mutex, std::defer_lock);
    const auto deadline = std::chrono::steady_clock::now() + kLockPatience;
    while (!lock.try_lock() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    // One device at a time: if a later one caused the crash, the earlier ones are complete by then.
    for (ILogDevice* device : m_devices) {
        for (const Line& line : lastLines)
            device->write(line.level, line.tag, line.text);
        device->close();
    }
    m_devices.clear();
    m_deviceCount = 0;
}

} // namespace kro::log
