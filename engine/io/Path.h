#pragma once

// Paths as text. Both kinds of slash separate folders here.

#include <string>
#include <string_view>
#include <utility>

namespace kro::io {

[[nodiscard]] std::string toForwardSlashes(std::string_view path);
/// The empty path stays empty.
[[nodiscard]] std::string withTrailingSlash(std::string_view path);

/// Both give the whole path when it has no slash.
[[nodiscard]] std::string getDirectory(std::string_view path);
[[nodiscard]] std::string getFileName(std::string_view path);
/// The directory and the file name.
[[nodiscard]] std::pair<std::string, std::string> splitPath(std::string_view path);

/// Dots in the names of folders do not count.
[[nodiscard]] bool hasFileExtension(std::string_view path);
/// What follows the last dot, if there is one.
[[nodiscard]] std::string getFileExtension(std::string_view name);
[[nodiscard]] std::string getFileNameWithoutExtension(std::string_view path);

} // namespace kro::io
