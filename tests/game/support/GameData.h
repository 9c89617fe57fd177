#pragma once

#include "engine/platform/VideoMode.h"
#include "tests/io/support/TempFileSystem.h"

namespace test {

/// Puts a bare game in the place of the sample: a transparent page, empty packages, and a root script that adds one
/// state, "stage", which updates and draws the maps. The page keeps what it is told in `told`.
void writeBareGame(const TempInstallation& installation);

/// The first 51 bytes of a settings file, which are enough to choose the window.
[[nodiscard]] std::string makeVideoSettings(const kro::VideoMode& mode);

void writeFile(const std::filesystem::path& path, std::string_view contents);

} // namespace test
