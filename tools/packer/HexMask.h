#pragma once

#include "tools/packer/Image.h"

namespace packer {

/// The picking mask of a tile that is raised by `rise` pixels: black over its top and its walls, and in each corner
/// the colour that stands for the neighbour there. The bottom row comes first, as the engine expects.
Image makeHexMask(int tileWidth, int tileHeight, int rise);

} // namespace packer
