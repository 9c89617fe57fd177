#pragma once

#include "engine/log/LogFile.h"

namespace kro::log {

/// Writes the log as a page with one table row per line. The page takes its looks from a "style.css" beside it.
class HTMLDevice final : public ILogDevice {
public:
    explicit HTMLDevice(std::string_view fileName);
    ~HTMLDevice() override { close(); }

    void close() override;

private:
    void writeEntry(LogLevel level, std::string_view tag, std::string_view text) override;

    LogFile m_file;
};

} // namespace kro::log
