#pragma once

// Passes log lines on to the devices. Code logs through `tools::log`, behind which this installs itself.
// Every operation is safe on any thread, and lines never interleave.

#include "engine/log/ILogDevice.h"
#include "engine/tools/Mutex.h"
#include "engine/tools/Singleton.h"

#include <atomic>
#include <set>
#include <span>
#include <vector>

namespace kro::log {

class LogManager final : public tools::Singleton<LogManager>, public tools::ILogSink {
public:
    static constexpr std::uint32_t kAllLevels = 31;

    struct Line {
        LogLevel level;
        std::string_view tag;
        std::string_view text;
    };

    LogManager();
    ~LogManager();

    void log(LogLevel level, std::string_view tag, std::string_view text) override;

    /// Devices are not owned. Adding one twice registers it once.
    void addDevice(ILogDevice* device);
    void removeDevice(ILogDevice* device);
    void clearDevices();

    /// Once the filter holds a tag, only lines with a tag that it holds pass, and all Critical and Error lines.
    void addTagToFilter(std::string tag);
    void clearTagFilter();

    void setLevelMask(std::uint32_t mask) { m_levelMask = mask; }
    [[nodiscard]] std::uint32_t getLevelMask() const { return m_levelMask; }

    /// For a process that is about to die: gives each device the last lines, closes it and removes it. A lock that is
    /// not released soon is taken to belong to a crashed thread and is ignored.
    void closeDevices(std::span<const Line> lastLines);

private:
    [[nodiscard]] bool passesTagFilter(LogLevel level, std::string_view tag) const;

    tools::Mutex m_mutex;
    std::vector<ILogDevice*> m_devices;
    /// Of `m_devices`, for the test that comes before the lock.
    std::atomic<std::size_t> m_deviceCount = 0;
    std::set<std::string, std::less<>> m_tagFilter;
    std::atomic<std::uint32_t> m_levelMask = kAllLevels;
    tools::ILogSink* m_previousSink = nullptr;
};

} // namespace kro::log
