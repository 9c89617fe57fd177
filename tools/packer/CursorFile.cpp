/*
 * Writes a picture as a cursor file in one pass: a directory with a single entry, a bitmap header,
 * the colours and an empty mask. Sizes are worked out first, because the headers state them ahead
 * of the data.
 */
#include "tools/packer/CursorFile.h"

#include "tools/packer/ByteWriter.h"

#include <stdexcept>

namespace packer {
namespace {

constexpr int kCursorType = 2;
// Six bytes of file header and sixteen for the one entry.
constexpr int kDirectoryBytes = 22;
constexpr int kBitmapHeaderBytes = 40;
constexpr int kBitsPerPixel = 32;

} // namespace

Bytes encodeCursor(const Image& picture, int hotX, int hotY)
{
    const int width = picture.width();
    const int height = picture.height();
    // The directory holds each side in one byte.
    if (width > UINT8_MAX || height > UINT8_MAX)
        throw std::runtime_error("a cursor is at most 255 pixels wide and high");
    if (hotX < 0 || hotY < 0 || hotX >= width || hotY >= height)
        throw std::runtime_error("the hot spot lies outside the cursor");
    // Mask rows are padded to 32 bits: a width of 33 takes (33 + 31) / 32 * 4 = 8 bytes.
    const int maskBytes = (width + 31) / 32 * 4 * height;
    const int bitmapBytes = width * height * kBitsPerPixel / 8 + maskBytes;

    ByteWriter out;
    out.put<std::uint16_t>(0, kCursorType, 1);
    out.put<std::uint8_t>(width, height, 0, 0);
    // In a cursor, the hot spot takes the place of an icon's planes and bit count.
    out.put<std::uint16_t>(hotX, hotY);
    out.put<std::uint32_t>(kBitmapHeaderBytes + bitmapBytes, kDirectoryBytes);

    out.put<std::uint32_t>(kBitmapHeaderBytes, width, 2 * height); // the height counts the mask too
    out.put<std::uint16_t>(1, kBitsPerPixel);
    out.put<std::uint32_t>(0, bitmapBytes, 0, 0, 0, 0);
    // Bitmap rows run from the bottom up.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const Pixel& pixel = picture.at(x, y);
            out.put<std::uint8_t>(pixel.b, pixel.g, pixel.r, pixel.a);
        }
    }
    for (int i = 0; i < maskBytes; ++i) // the one-bit mask is obligatory, but alpha makes it idle
        out.put<std::uint8_t>(0);
    return out.bytes();
}

} // namespace packer
