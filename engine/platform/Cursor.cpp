/*
 * Keeps a set of named system cursors and gives the window the one it should show. Files become
 * cursors in add(), whether they come from a real path or through the file manager. Selecting,
 * enabling and changing the window only update the state, and apply() then compares it with what
 * was last set.
 */
#include "engine/platform/Cursor.h"

#include "engine/io/FileManager.h"
#include "engine/io/Path.h"
#include "engine/tools/String.h"

#include <array>
#include <fstream>
#include <sstream>

namespace kro::platform {

Cursor::Cursor(os::Desktop& desktop)
    : m_desktop(desktop)
    , m_invisible(desktop.createCursor(std::array{os::CursorFrame{.width = 1, .height = 1, .pixels = {0}}}))
{
}

void Cursor::setWindow(os::WindowId window)
{
    m_window = window;
    // A new window has not been given a cursor yet, so forgetting the last one makes apply() set
    // it again.
    m_applied = os::Desktop::kNone;
    apply();
}

void Cursor::apply()
{
    const os::CursorId wanted = m_isEnabled ? m_selected : m_invisible;
    // While nothing has been selected, both sides are kNone and the window keeps its default
    // cursor.
    if (m_window == os::Desktop::kNone || wanted == m_applied)
        return;
    m_desktop.setCursor(m_window, wanted);
    m_applied = wanted;
}

void Cursor::loadFolder(std::string_view folder)
{
    const io::FileManager& files = io::FileManager::instance();
    for (const std::string& name : files.listFiles(folder, io::EntryKind::Files)) {
        const std::string path = io::withTrailingSlash(folder) + name;
        // A file in the install folder goes before the data's own.
        if (load(tools::concat(files.getBaseDir(), "../", path)))
            continue;
        if (const io::FilePointer file = files.openFile(io::OpenMode::Read, path))
            add(path, file->readAll());
    }
}

bool Cursor::load(std::string_view path)
{
    std::ostringstream bytes;
    // A file that cannot be opened leaves the bytes empty.
    bytes << std::ifstream(std::string(path), std::ios::binary).rdbuf();
    return add(path, bytes.view());
}

bool Cursor::add(std::string_view path, std::string_view bytes)
{
    const os::CursorId cursor = m_desktop.createCursor(os::decodeCursorFile(bytes));
    if (cursor == os::Desktop::kNone)
        return false;
    // Keeps an existing entry, yet the result is still true, since the bytes did hold a cursor.
    m_cursors.try_emplace(io::getFileNameWithoutExtension(path), cursor);
    return true;
}

bool Cursor::select(std::string_view name)
{
    const auto found = m_cursors.find(name);
    if (found == m_cursors.end())
        return false;
    m_selected = found->second;
    apply();
    return true;
}

void Cursor::setEnabled(bool isEnabled)
{
    m_isEnabled = isEnabled;
    apply();
}

} // namespace kro::platform
