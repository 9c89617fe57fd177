#pragma once

#include "engine/io/FileManager.h"
#include "tests/support/TempFolder.h"

namespace test {

/// The folders of an installed game in a temporary place: game/bin/, game/data/ and user/, all empty at first.
class TempInstallation {
public:
    TempInstallation();

    [[nodiscard]] const kro::io::Folders& getFolders() const { return m_folders; }
    [[nodiscard]] std::filesystem::path getDataFolder() const { return m_folders.data; }
    [[nodiscard]] std::filesystem::path getWritableFolder() const { return m_folders.writable; }

    /// Puts a file into the data folder, with the folders on the way. Returns its real path.
    std::filesystem::path write(const std::filesystem::path& name, std::string_view contents) const;
    /// Copies a real file, or all that a real folder holds, to `name` in the data folder.
    void copy(const std::filesystem::path& source, const std::filesystem::path& name) const;

private:
    TempFolder m_root;
    kro::io::Folders m_folders;
};

/// A TempInstallation with the FileManager running on it. Files may be added at any time.
class TempFileSystem : public TempInstallation {
public:
    TempFileSystem() { m_manager.init(); }

    [[nodiscard]] kro::io::FileManager& getManager() { return m_manager; }

private:
    kro::io::FileManager m_manager{getFolders()};
};

} // namespace test
