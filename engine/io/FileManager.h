#pragma once

// The virtual file system, through which every file of the game is read and written.
//
// - Paths are relative and separated by "/". None can leave the mounted folders: ".." and links are refused.
// - Reading takes the first match in: the data folder, its archives by name, the writable folder, the install folder.
// - Writing goes to the writable folder only.
// - Once `init` has returned, everything but `mount` may be called on any thread.

#include "engine/io/File.h"
#include "engine/io/Folders.h"
#include "engine/tools/Exception.h"
#include "engine/tools/FunctionRef.h"
#include "engine/tools/Singleton.h"

#include <optional>
#include <vector>

namespace kro::io {

class FileManagerException : public tools::Exception {
public:
    explicit FileManagerException(std::string message) : Exception("FileMgr", std::move(message)) {}
};

enum class OpenMode { Read, Write, Append };
enum class EntryKind { Files, Folders, Both };

class FileManager final : public tools::Singleton<FileManager> {
public:
    using Filter =
        tools::FunctionRef<bool(const std::vector<std::string>& keptSoFar, const std::string& path, bool isFolder)>;

    explicit FileManager(Folders folders);
    ~FileManager();

    /// Builds the search path. A folder or archive that cannot be used is a critical error.
    void init();
    /// Appends a folder or archive inside the data folder to the search path, or throws FileManagerException.
    void mount(std::string_view path, std::string_view mountPoint = {});

    /// Logs an error and returns null on failure.
    [[nodiscard]] FilePointer openFile(OpenMode mode, std::string_view path) const;
    /// Replaces a file by what `write` produces, or, if anything fails, logs an error and keeps the old one.
    bool writeAtomically(std::string_view path, tools::FunctionRef<void(File&)> write) const;
    /// Creates a folder inside the writable folder, with the folders that lead to it.
    bool createFolder(std::string_view path) const;

    [[nodiscard]] bool exists(std::string_view path) const;
    [[nodiscard]] bool isFolder(std::string_view path) const;
    /// In seconds of calendar time.
    [[nodiscard]] std::optional<std::int64_t> getModificationTime(std::string_view path) const;

    /// The entries' names in byte order; none for a folder that does not exist.
    [[nodiscard]] std::vector<std::string> listFiles(std::string_view folder, EntryKind kind) const;
    /// Appends the paths that the filter accepts, depth first. Folders are entered whatever it says about them.
    void listFilesRecursive(std::string_view folder, Filter filter, std::vector<std::string>& result) const;

    [[nodiscard]] const std::string& getBaseDir() const { return m_folders.base; }
    [[nodiscard]] const Folders& getFolders() const { return m_folders; }

private:
    void mountData();
    [[nodiscard]] static FilePointer open(OpenMode mode, const std::string& path);
    [[nodiscard]] std::string withFallback(std::string_view path) const;

    Folders m_folders;
    bool m_isInitialized = false;
};

} // namespace kro::io
