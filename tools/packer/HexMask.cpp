/*
 * Colours each pixel by whether it lies within a hexagon or in one of the four corners cut off
 * around it.
 */
#include "tools/packer/HexMask.h"

#include <algorithm>

namespace packer {
namespace {

constexpr Pixel kInside{0, 0, 0, 255};
constexpr Pixel kLowerLeft{0, 255, 0, 255};
constexpr Pixel kLowerRight{255, 255, 255, 255};
constexpr Pixel kUpperLeft{255, 0, 0, 255};
constexpr Pixel kUpperRight{0, 0, 255, 255};

} // namespace

Image makeHexMask(int tileWidth, int tileHeight, int rise)
{
    Image mask(tileWidth, tileHeight + rise);
    const double cornerWidth = tileWidth / 4.0;
    // Leaves out `rise`: the corners keep their slope, and the extra rows lengthen the upright
    // sides.
    const double cornerHeight = tileHeight / 2.0;
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            const bool isLeft = 2 * x < mask.width();
            const bool isLower = 2 * y < mask.height();
            // Measured from the pixel's centre to the nearer side, so one formula serves all four
            // corners.
            const double fromSide = std::min(x, mask.width() - 1 - x) + 0.5;
            const double fromEnd = std::min(y, mask.height() - 1 - y) + 0.5;
            // A pixel centre exactly on an edge must go to one tile only: it goes to the one on its right.
            const double reach = fromSide * cornerHeight + fromEnd * cornerWidth - cornerWidth * cornerHeight;
            // For a 64 by 32 tile without rise, pixel (7, 8) gives 7.5 * 16 + 8.5 * 16 - 256 = 0
            // and is inside; its mirror image (56, 8) also gives 0 but goes to the neighbour.
            if (reach > 0 || (reach == 0 && isLeft))
                mask.at(x, y) = kInside;
            else if (isLower)
                mask.at(x, y) = isLeft ? kLowerLeft : kLowerRight;
            else
                mask.at(x, y) = isLeft ? kUpperLeft : kUpperRight;
        }
    }
    return mask;
}

} // namespace packer
