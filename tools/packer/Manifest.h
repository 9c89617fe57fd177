#pragma once

#include "tools/packer/Image.h"

#include <map>
#include <string>

namespace packer {

/// File contents by their path in the data folder.
using Files = std::map<std::string, Bytes>;

/// Makes every file that a manifest describes (docs/packer.md) and writes nothing. Sources are looked up beside the
/// manifest. A fault throws std::runtime_error with a message that starts with the manifest's name and line.
Files buildManifest(const std::filesystem::path& manifest);

/// Creates folders as needed. Throws when a file cannot be written.
void writeFiles(const Files& files, const std::filesystem::path& dataFolder);

} // namespace packer
