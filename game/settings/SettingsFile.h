#pragma once

// "config.cfg" in the writable folder, 189 bytes:
//
//     u16  version, 5
//     49   the video mode, after two unused 32-bit words
//     f32  the master volume, then the volumes of the 32 categories
//     2    the control settings, a byte for each flag
//     4    the gameplay settings, likewise
//
// What a shorter file lacks keeps its value; for the video mode, its default.

namespace game::settings {

/// Applies either the video mode or everything else. False, with nothing changed, when there is no file of this
/// version, or when the video mode is asked for and has no usable size.
bool load(bool videoOnly);

/// A failure is logged and leaves the old file.
void save();

} // namespace game::settings
