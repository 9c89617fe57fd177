#pragma once

#include <string>

namespace kro::io {

/// Where the program finds and keeps its files: real paths, each with a trailing slash.
struct Folders {
    /// Holds the program. Its parent is the install folder.
    std::string base;
    std::string data;
    std::string writable;
    /// Put before a virtual path that does not exist as it stands.
    std::string fallbackPrefix{};
};

} // namespace kro::io
