/*
 * Answers the page's requests for data, either from the virtual file system or from a registered
 * handler that makes an image. onRequest parses the path, and a "procedural" first folder selects
 * the handler way. Both ways fill the one read buffer, which belongs to the caller of the
 * constructor, and send the response themselves. When they return false, onRequest sends an empty
 * one, so a request gets its answer either way.
 */
#include "engine/ui/UIDataSource.h"

#include "engine/io/FileManager.h"
#include "engine/io/Path.h"
#include "engine/tools/Log.h"

#include <algorithm>
#include <new>

namespace kro::ui {
namespace {

// The extensions that can be served as files: for any other, getMimeType returns an empty text and
// serveFile refuses the request.
constexpr std::pair<std::string_view, const char*> kMimeTypes[] = {
    {"html", "text/html"}, {"js", "text/javascript"}, {"css", "text/css"},      {"png", "image/png"},
    {"jpg", "image/jpeg"}, {"gif", "image/gif"},      {"ttf", "font/truetype"},
};

/// Leaves out empty pieces and trims nothing.
std::vector<std::string> splitAtCommas(std::string_view text)
{
    std::vector<std::string> pieces;
    while (!text.empty()) {
        const std::string_view piece = text.substr(0, text.find(','));
        // The minimum covers the last piece, which has no comma after it. For "a,,b" the steps
        // remove "a,", then "," and then "b", leaving the pieces "a" and "b".
        text.remove_prefix(std::min(piece.size() + 1, text.size()));
        if (!piece.empty())
            pieces.emplace_back(piece);
    }
    return pieces;
}

} // namespace

void UIDataSource::registerHandler(std::string name, Handler handler)
{
    // emplace leaves an existing entry alone, so replacing a handler takes a call to
    // unregisterHandler first.
    m_handlers.emplace(std::move(name), std::move(handler));
}

void UIDataSource::unregisterHandler(const std::string& name)
{
    m_handlers.erase(name);
}

std::string UIDataSource::getMimeType(std::string_view path)
{
    for (const auto& [extension, mimeType] : kMimeTypes) {
        if (extension == io::getFileExtension(path))
            return mimeType;
    }
    return {};
}

std::optional<UIDataSource::ProceduralRequest> UIDataSource::parseProceduralRequest(std::string_view path)
{
    const std::size_t separator = path.find_first_of("/\\");
    if (separator == std::string_view::npos || !tools::equalsIgnoreCase(path.substr(0, separator), "procedural"))
        return std::nullopt;

    const std::string_view rest = path.substr(separator + 1);
    const std::size_t opening = rest.find('(');
    const std::string_view arguments = opening != std::string_view::npos ? rest.substr(opening + 1) : "";
    // For "procedural/icon(a,b)" the rest is "icon(a,b)", the handler "icon" and the arguments "a"
    // and "b". Without an opening bracket the whole rest is the name and the list is empty. The
    // last closing bracket ends the arguments, so earlier ones stay part of the text; if there is
    // none, they run to the end.
    return ProceduralRequest{std::string(rest.substr(0, opening)),
                             splitAtCommas(arguments.substr(0, arguments.rfind(')')))};
}

void UIDataSource::onRequest(int requestId, const std::string& path)
{
    const std::string mimeType = getMimeType(path);
    const std::optional<ProceduralRequest> request = parseProceduralRequest(path);
    if (request ? serveProcedural(requestId, path, *request) : serveFile(requestId, path, mimeType))
        return;

    sendResponse(requestId, 0, nullptr, mimeType);
    tools::logError("UI", "Unable to open file \"", path, "\". Error: Unknown mime type.");
}

bool UIDataSource::serveProcedural(int requestId, const std::string& path, const ProceduralRequest& request)
{
    const auto entry = m_handlers.find(request.handler);
    if (entry == m_handlers.end()) {
        tools::logError("UI", "Failed to find procedural content handler \"", request.handler, "\".");
        return false;
    }

    try {
        // A copy, because it may unregister itself.
        const Handler handler = entry->second;
        std::uint32_t size = 0;
        if (handler(request.arguments, m_readBuffer, size)) {
            // The type is fixed, because handlers write PNG whatever extension the path seems to
            // have.
            sendResponse(requestId, size, m_readBuffer.data(), "image/png");
            return true;
        }
        tools::logError("UI", "Failed to load procedural content \"", path, "\".");
    } catch (const std::bad_alloc&) {
        tools::logError("UI", "Unable to load procedural content for handler \"", request.handler,
                        "\". Error: Out of memory.");
    }
    return false;
}

bool UIDataSource::serveFile(int requestId, const std::string& path, const std::string& mimeType)
{
    if (mimeType.empty())
        return false;

    // Stays zero when the file is missing or its length does not match what was read. The request
    // is then still answered here, with no data, and whatever the buffer holds is not sent.
    std::size_t size = 0;
    try {
        const io::FilePointer file = io::FileManager::instance().openFile(io::OpenMode::Read, path);
        if (!file)
            tools::logError("UI", "Unable to open file \"", path, "\".");
        else if (const std::size_t length = file->getLength();
                 file->read(m_readBuffer.reserve(length), length) == length)
            size = length;
        else
            tools::logError("UI", "Failed to read file \"", path, "\". Error: Unexpected file size.");
    } catch (const std::bad_alloc&) {
        tools::logError("UI", "Unable to read file \"", path, "\". Error: Out of memory.");
        return false;
    }
    sendResponse(requestId, size, m_readBuffer.data(), mimeType);
    return true;
}

} // namespace kro::ui
