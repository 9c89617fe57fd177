/*
 * Formats numbers, compares ASCII text without case and edits paths as plain text, without asking
 * the file system. Edits return a new string.
 */
#include "engine/tools/String.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace kro::tools {
namespace {

char toLower(char character)
{
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
}

} // namespace

std::string toString(double value)
{
    constexpr int kSignificantDigits = 6;
    std::array<char, 32> buffer{};
    // Six digits with sign, point and exponent, as in -1.23457e-308, fit the buffer easily, so the
    // error code is not checked.
    char* end = std::to_chars(buffer.begin(), buffer.end(), value, std::chars_format::general, kSignificantDigits).ptr;
    return {buffer.data(), end};
}

bool equalsIgnoreCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, {}, toLower, toLower);
}

std::string eraseAll(std::string_view text, std::string_view part)
{
    std::string result(text);
    // An empty part would be found at the same place for ever.
    if (part.empty())
        return result;
    // Text that closes up before the removal is not searched again: taking "ab" from "aabb" leaves
    // "ab".
    for (std::size_t at = result.find(part); at != std::string::npos; at = result.find(part, at))
        result.erase(at, part.size());
    return result;
}

std::string stripTrailingSlash(std::string_view path)
{
    if (path.ends_with('/') || path.ends_with('\\'))
        path.remove_suffix(1);
    return std::string(path);
}

std::string stripLeadingSlash(std::string_view path)
{
    if (path.starts_with('/') || path.starts_with('\\'))
        path.remove_prefix(1);
    return std::string(path);
}

std::string addDefaultExtension(std::string_view extension, std::string_view path)
{
    return path.find('.') == std::string_view::npos ? concat(path, '.', extension) : std::string(path);
}

std::string stripExtension(std::string_view path)
{
    // Without a dot, rfind gives npos and the whole path stays; "a.tar.gz" becomes "a.tar".
    return std::string(path.substr(0, path.rfind('.')));
}

} // namespace kro::tools
