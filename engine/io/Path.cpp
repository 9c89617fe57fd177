#include "engine/io/Path.h"

#include "engine/tools/String.h"

#include <algorithm>

namespace kro::io {
namespace {

constexpr std::string_view kSlashes = "/\\";

} // namespace

std::string toForwardSlashes(std::string_view path)
{
    std::string result(path);
    std::ranges::replace(result, '\\', '/');
    return result;
}

std::string withTrailingSlash(std::string_view path)
{
    if (path.empty() || path.ends_with('/') || path.ends_with('\\'))
        return std::string(path);
    return tools::concat(path, '/');
}

std::string getDirectory(std::string_view path)
{
    return toForwardSlashes(path.substr(0, path.find_last_of(kSlashes)));
}

std::string getFileName(std::string_view path)
{
    const std::size_t slash = path.find_last_of(kSlashes);
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::pair<std::string, std::string> splitPath(std::string_view path)
{
    return {getDirectory(path), getFileName(path)};
}

bool hasFileExtension(std::string_view path)
{
    return !getFileExtension(getFileName(path)).empty();
}

std::string getFileExtension(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}

std::string getFileNameWithoutExtension(std::string_view path)
{
    return tools::stripExtension(getFileName(path));
}

} // namespace kro::io
