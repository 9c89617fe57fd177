#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace test {

/// A new, empty folder that is removed with all it holds.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    [[nodiscard]] const std::filesystem::path& getPath() const { return m_path; }

    /// Creates the folders on the way too. Returns the full path.
    std::filesystem::path write(const std::filesystem::path& name, std::string_view contents) const;

private:
    std::filesystem::path m_path;
};

/// Empty when there is no such file.
[[nodiscard]] std::string readFile(const std::filesystem::path& path);

} // namespace test
