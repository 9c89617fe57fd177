/*
 * Reads a list of resource names from a text file once, at construction, then loads and releases
 * those resources as a group. Loading takes an asynchronous handle to each item and asks the
 * manager to report it. The reports are counted in a progress object that the package owns until
 * it unloads. Releasing drops the handles and that object together, which silences the reports
 * still to come.
 */
#include "engine/resource/ResourcePackage.h"

#include "engine/io/FileManager.h"
#include "engine/resource/ResourceManager.h"
#include "engine/tools/Log.h"

#include <algorithm>

namespace kro::resource {
namespace {

constexpr std::size_t kMaxFileBytes = (std::size_t{4} << 20) - 1;

std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        std::string_view line = text.substr(0, text.find('\n'));
        // The last line may lack its newline, hence the minimum: for "a\nb" the first pass removes
        // 2 characters, the second only the 1 that is left. A newline at the very end adds no
        // empty item.
        text.remove_prefix(std::min(line.size() + 1, text.size()));
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.emplace_back(line);
    }
    return lines;
}

} // namespace

ResourcePackage::ResourcePackage(std::string path) : m_path(std::move(path))
{
    if (m_path.empty())
        return;
    const io::FilePointer file = io::FileManager::instance().openFile(io::OpenMode::Read, m_path);
    if (!file)
        return;

    std::string text(std::min<std::size_t>(file->getLength(), kMaxFileBytes), '\0');
    file->read(text.data(), text.size());
    // The buffer starts out zeroed, so the text ends at the first zero byte and any tail that the
    // read did not fill is left out.
    m_items = splitLines(std::string_view(text).substr(0, text.find('\0')));
    tools::logDebug("Resource", "Parsed Resource Package \"", m_path, "\" with ", m_items.size(), " items.");
}

ResourcePackage::~ResourcePackage()
{
    unload();
}

void ResourcePackage::load(Callback onLoaded)
{
    if (!m_handles.empty())
        return;
    tools::logDebug("Resource", "Started loading Resource Package \"", m_path, "\".");
    m_progress = std::make_unique<Progress>();
    m_progress->onLoaded = std::move(onLoaded);

    ResourceManager& manager = ResourceManager::instance();
    for (const std::string& item : m_items) {
        m_handles.push_back(manager.get<IResource>(item, LoadMode::Asynchronous));
        if (!m_handles.back())
            continue;
        // Not the request's own callback, which is dropped for an item that is loaded or queued already.
        manager.whenLoaded(*m_handles.back(), [this, progress = tools::WeakRef(m_progress.get())](IResource&) {
            // The package owns the progress, so this test also tells whether `this` still exists.
            if (progress)
                onItemLoaded();
        });
    }
}

void ResourcePackage::unload()
{
    tools::logDebug("Resource", "Unloading Resource Package \"", m_path, "\".");
    m_handles.clear();
    m_progress.reset();
}

void ResourcePackage::onItemLoaded()
{
    // The manager reports only from its `update`, so the handles are complete by the first count.
    // An item listed twice has two handles and two reports; an empty handle has a place here but
    // no report, so the count then stays short.
    if (++m_progress->loadedCount < m_handles.size())
        return;
    tools::logDebug("Resource", "Finished loading Resource Package \"", m_path, "\".");
    // Taken out first, since it may unload or release the package.
    if (const Callback onLoaded = std::move(m_progress->onLoaded))
        onLoaded(*this);
}

} // namespace kro::resource
