/*
 * Copies two files from where the file manager finds them to the same place or the top of the
 * writable folder, creating the viewer's folder first.
 */
#include "engine/log/LogViewer.h"

#include "engine/io/FileManager.h"
#include "engine/io/Path.h"

namespace kro::log {
namespace {

void copyToWritableFolder(std::string_view source, std::string_view target)
{
    const io::FileManager& files = io::FileManager::instance();
    // A source that does not exist or does not open leaves the target untouched.
    const io::FilePointer original = files.exists(source) ? files.openFile(io::OpenMode::Read, source) : nullptr;
    if (original)
        files.writeAtomically(target, [&original](io::File& copy) { copy.writeText(original->readAll()); });
}

} // namespace

void installLogViewer()
{
    io::FileManager::instance().createFolder(io::getDirectory(kLogViewerPath));
    copyToWritableFolder(kLogViewerPath, kLogViewerPath);
    copyToWritableFolder("logviewer/style.css", "style.css");
}

} // namespace kro::log
