#include "engine/io/FileManager.h"

#include "engine/io/Path.h"
#include "engine/tools/CriticalError.h"
#include "engine/tools/Log.h"
#include "engine/tools/ScopeExit.h"

#include <physfs.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <random>

namespace kro::io {
namespace {

constexpr std::string_view kTag = "IO";
constexpr std::array<std::string_view, 4> kArchiveExtensions = {"zip", "7z", "dat", "kro"};
constexpr int kAppend = 1;

std::string getLastError()
{
    return PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode());
}

/// PhysicsFS would stop at a zero byte and act on another file than the one that the caller has checked.
bool isWellFormed(const std::string& path)
{
    if (path.find('\0') == std::string::npos)
        return true;
    PHYSFS_setErrorCode(PHYSFS_ERR_BAD_FILENAME);
    return false;
}

std::optional<PHYSFS_Stat> describe(const std::string& path)
{
    PHYSFS_Stat facts{};
    if (!isWellFormed(path) || !PHYSFS_stat(path.c_str(), &facts))
        return std::nullopt;
    return facts;
}

std::vector<std::string> listEntries(const std::string& folder)
{
    std::vector<std::string> names;
    if (!isWellFormed(folder))
        return names;
    char** list = PHYSFS_enumerateFiles(folder.c_str());
    const tools::ScopeExit release([list] { PHYSFS_freeList(list); });
    for (char** name = list; name && *name; ++name)
        names.emplace_back(*name);
    std::ranges::sort(names);
    return names;
}

void appendToSearchPath(const std::string& realPath, std::string_view name, const std::string& mountPoint = {})
{
    if (!PHYSFS_mount(realPath.c_str(), mountPoint.c_str(), kAppend))
        throw FileManagerException(tools::concat("Unable to mount \"", name, "\".\n\nReason: ", getLastError()));
}

void logOpenFailure(std::string_view path)
{
    tools::logError(kTag, "Unable to open file \"", path, "\".\n\nReason: ", getLastError());
}

} // namespace

FileManager::FileManager(Folders folders) : m_folders(std::move(folders))
{
}

FileManager::~FileManager()
{
    if (m_isInitialized)
        PHYSFS_deinit();
}

void FileManager::init()
{
    m_isInitialized = true;
    if (!PHYSFS_isInit() && !PHYSFS_init(nullptr))
        raiseCriticalError("Unable to initialize physfs.\n\nReason: " + getLastError());
    if (!PHYSFS_setWriteDir(m_folders.writable.c_str()))
        raiseCriticalError("FileManager failed to set write path: " + m_folders.writable);

    try {
        mountData();
    } catch (const FileManagerException& error) {
        raiseCriticalError(error.getMessage());
    }
    // The game runs without either.
    PHYSFS_mount(m_folders.writable.c_str(), nullptr, kAppend);
    PHYSFS_mount((m_folders.base + "../").c_str(), nullptr, kAppend);
}

void FileManager::mountData()
{
    appendToSearchPath(m_folders.data, m_folders.data);
    // Then the data is itself an archive.
    if (hasFileExtension(m_folders.data))
        return;
    for (const std::string& name : listFiles("", EntryKind::Files)) {
        if (std::ranges::count(kArchiveExtensions, getFileExtension(name)) > 0)
            mount(name);
    }
}

void FileManager::mount(std::string_view path, std::string_view mountPoint)
{
    appendToSearchPath(tools::concat(withTrailingSlash(m_folders.data), path), path, std::string(mountPoint));
    tools::logInfo(kTag, "Mounted \"", path, "\".");
}

FilePointer FileManager::open(OpenMode mode, const std::string& path)
{
    if (!isWellFormed(path))
        return nullptr;

    PHYSFS_File* handle = nullptr;
    switch (mode) {
    case OpenMode::Read:
        // PhysicsFS would open a loose folder as if it were a file.
        if (const auto facts = describe(path); facts && facts->filetype != PHYSFS_FILETYPE_REGULAR)
            PHYSFS_setErrorCode(PHYSFS_ERR_NOT_A_FILE);
        else
            handle = PHYSFS_openRead(path.c_str());
        break;
    case OpenMode::Write:
        handle = PHYSFS_openWrite(path.c_str());
        break;
    case OpenMode::Append:
        handle = PHYSFS_openAppend(path.c_str());
        break;
    }
    return handle ? new File(handle, path, mode == OpenMode::Read) : nullptr;
}

FilePointer FileManager::openFile(OpenMode mode, std::string_view path) const
{
    const std::string resolved = mode == OpenMode::Write ? std::string(path) : withFallback(path);
    FilePointer file = open(mode, resolved);
    if (!file)
        logOpenFailure(resolved);
    return file;
}

bool FileManager::writeAtomically(std::string_view path, tools::FunctionRef<void(File&)> write) const
{
    // A second copy of the game may be saving the same file.
    const std::string draft = tools::concat(path, '.', std::random_device()(), ".tmp");
    const tools::ScopeExit removeDraft([&draft] {
        if (isWellFormed(draft))
            PHYSFS_delete(draft.c_str());
    });
    FilePointer file = open(OpenMode::Write, draft);
    if (!file) {
        logOpenFailure(path);
        return false;
    }

    write(*file);
    file->flush();
    std::error_code error = file->hasFailed() ? make_error_code(std::errc::io_error) : std::error_code();
    file.reset();
    if (!error)
        std::filesystem::rename(m_folders.writable + draft, tools::concat(m_folders.writable, path), error);
    if (error)
        tools::logError(kTag, "Unable to write file \"", path, "\".\n\nReason: ", error.message());
    return !error;
}

bool FileManager::createFolder(std::string_view path) const
{
    const std::string folder(path);
    return isWellFormed(folder) && PHYSFS_mkdir(folder.c_str());
}

bool FileManager::exists(std::string_view path) const
{
    return describe(std::string(path)).has_value();
}

bool FileManager::isFolder(std::string_view path) const
{
    const auto facts = describe(std::string(path));
    return facts && facts->filetype == PHYSFS_FILETYPE_DIRECTORY;
}

std::optional<std::int64_t> FileManager::getModificationTime(std::string_view path) const
{
    const auto facts = describe(std::string(path));
    if (!facts || facts->modtime < 0)
        return std::nullopt;
    return facts->modtime;
}

std::vector<std::string> FileManager::listFiles(std::string_view folder, EntryKind kind) const
{
    const std::string resolved = withFallback(folder);
    std::vector<std::string> names = listEntries(resolved);
    if (kind != EntryKind::Both) {
        std::erase_if(names, [&](const std::string& name) {
            return isFolder(withTrailingSlash(resolved) + name) != (kind == EntryKind::Folders);
        });
    }
    return names;
}

void FileManager::listFilesRecursive(std::string_view folder, Filter filter, std::vector<std::string>& result) const
{
    for (const std::string& name : listEntries(std::string(folder))) {
        const std::string path = withTrailingSlash(folder) + name;
        const bool isSubfolder = isFolder(path);
        if (filter(result, path, isSubfolder))
            result.push_back(path);
        if (isSubfolder)
            listFilesRecursive(path, filter, result);
    }
}

std::string FileManager::withFallback(std::string_view path) const
{
    if (m_folders.fallbackPrefix.empty() || exists(path))
        return std::string(path);
    return tools::concat(m_folders.fallbackPrefix, path);
}

} // namespace kro::io
