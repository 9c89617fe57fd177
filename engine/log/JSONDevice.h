#pragma once

#include "engine/log/LogFile.h"

#include <functional>
#include <vector>

namespace kro::log {

/// What the JSON log ends with. Whatever the run has not got far enough to know stays empty.
struct ClosingFacts {
    std::string versionNumber;
    std::string versionName;
    std::string buildDate;
    std::string revisionNumber;
    std::int32_t randomSeed = 0;

    std::string gpuVendor;
    std::string gpuRenderer;
    std::string gpuVersion;
    std::vector<std::string> gpuExtensions;
};

/// Writes the log as a script that assigns it to the variable LOG. The script is complete once the device is closed.
class JSONDevice final : public ILogDevice {
public:
    /// `getFacts` is called once, on the thread that closes the device.
    JSONDevice(std::string_view fileName, std::function<ClosingFacts()> getFacts);
    ~JSONDevice() override { close(); }

    void close() override;

private:
    void writeEntry(LogLevel level, std::string_view tag, std::string_view text) override;

    LogFile m_file;
    std::function<ClosingFacts()> m_getFacts;
    bool m_isFirstEntry = true;
};

} // namespace kro::log
