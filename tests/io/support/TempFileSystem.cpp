/*
 * Builds the folder layout of an installed game below a temporary root and fills its data folder
 * with written or copied files.
 */
#include "tests/io/support/TempFileSystem.h"

namespace test {

namespace fs = std::filesystem;

TempInstallation::TempInstallation()
    : m_folders{.base = m_root.getPath() / "game/bin/",
                .data = m_root.getPath() / "game/data/",
                .writable = m_root.getPath() / "user/"}
{
    for (const std::string& folder : {m_folders.base, m_folders.data, m_folders.writable})
        fs::create_directories(folder);
}

fs::path TempInstallation::write(const fs::path& name, std::string_view contents) const
{
    return m_root.write("game/data" / name, contents);
}

void TempInstallation::copy(const fs::path& source, const fs::path& name) const
{
    const fs::path target = getDataFolder() / name;
    fs::create_directories(target.parent_path());
    // Copying onto an existing folder merges the two, and files of the same name are replaced.
    fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

} // namespace test
