/*
 * Derives the install folders from the path of the running program and the writable folder from
 * the user's environment. XDG_DATA_HOME goes before HOME, and with neither the writable folder
 * stays inside the installation.
 */
#include "engine/platform/os/Folders.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace kro::platform::os {
namespace {

namespace fs = std::filesystem;

/// A relative path counts as none.
std::optional<fs::path> getPathVariable(const char* name)
{
    const char* value = std::getenv(name);
    // An empty value is not absolute either, so it is treated like an unset one.
    if (!value || !fs::path(value).is_absolute())
        return std::nullopt;
    return value;
}

std::optional<fs::path> findApplicationData()
{
    if (auto folder = getPathVariable("XDG_DATA_HOME"))
        return folder;
    if (const auto home = getPathVariable("HOME"))
        return *home / ".local/share";
    return std::nullopt;
}

} // namespace

io::Folders findFolders()
{
    // Keeps the trailing slash that the appended texts rely on: /opt/game/bin/run gives
    // /opt/game/bin/, and data becomes /opt/game/bin/../data/.
    const std::string base = fs::read_symlink("/proc/self/exe").remove_filename();
    io::Folders folders{.base = base, .data = base + "../data/", .writable = base + "../"};
    if (const auto applicationData = findApplicationData()) {
        folders.writable = *applicationData / "Vellmar Studios/Korvath/";
        // The file manager reports a folder that it cannot use.
        std::error_code ignored;
        // Creates missing parents too.
        fs::create_directories(folders.writable, ignored);
    }
    return folders;
}

} // namespace kro::platform::os
