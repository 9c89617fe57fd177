#pragma once

// "config.cfg" in the writable folder: the video mode, the volumes and the two saved settings records, field by field
// in the order of SettingsFile.cpp (docs/formats.md has the table). The rules of its growth:
//
// - It grows only at its end. A field that a shorter file lacks keeps its value; for the video mode, its default.
// - Its version stays 5: a file of another version is ignored whole, video mode and all.

#include <cstddef>

namespace game::settings {

/// As this version writes it. The layout is checked against it when the program is built.
constexpr std::size_t kFileSize = 189;

/// Applies either the video mode or everything else. False, with nothing changed, when there is no file of this
/// version, or when the video mode is asked for and has no usable size.
bool load(bool videoOnly);

/// A failure is logged and leaves the old file.
void save();

} // namespace game::settings
