#pragma once

#include "tools/packer/Image.h"

namespace packer {

/// A ".cur" file with one 32-bit picture. Throws when a side exceeds 255 pixels or the hot spot lies outside.
Bytes encodeCursor(const Image& picture, int hotX, int hotY);

} // namespace packer
