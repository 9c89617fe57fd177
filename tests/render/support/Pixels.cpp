/*
 * Builds, reads, compares and saves pictures for the render tests, and prints colours in failure
 * messages. Pictures count their rows from the top, while the tests think in a centred system with
 * y upwards; pixelAt converts between the two.
 */
#include "tests/render/support/Pixels.h"

#include "tests/support/Environment.h"

#include <algorithm>
#include <fstream>

// The unary plus turns each channel into an int, because a byte would be streamed as a character.
void kro::PrintTo(color value, std::ostream* out)
{
    *out << '(' << +value.r << ", " << +value.g << ", " << +value.b << ", " << +value.a << ')';
}

namespace test {
namespace {

using kro::color;
using kro::render::Image;

MATCHER_P2(IsColorWithin, expected, tolerance, "is about " + testing::PrintToString(expected))
{
    return std::max({std::abs(arg.r - expected.r), std::abs(arg.g - expected.g), std::abs(arg.b - expected.b),
                     std::abs(arg.a - expected.a)}) <= tolerance;
}

} // namespace

testing::Matcher<color> isColor(color expected, int tolerance)
{
    return IsColorWithin(expected, tolerance);
}

color pixelAt(const Image& picture, int x, int y)
{
    const kro::vec2i centre = picture.getSize() / 2;
    // In a 640 by 480 picture the centre is (320, 240), so (0, 0) reads column 320, row 239, and y
    // = -1 reads row 240.
    return picture.at(centre.x + x, centre.y - 1 - y);
}

std::size_t countPixels(const Image& picture, color wanted)
{
    return static_cast<std::size_t>(std::ranges::count(picture.getPixels(), wanted));
}

Image makeQuarters(int side)
{
    Image image({side, side}, {});
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // With an odd side the right and lower parts get the extra pixel: side 3 gives one red
            // column and two green ones.
            const bool isLeft = x < side / 2;
            image.at(x, y) = y < side / 2 ? (isLeft ? kRed : kGreen) : (isLeft ? kBlue : kYellow);
        }
    }
    return image;
}

void saveScreenshot(Image picture, const std::string& name)
{
    // The picture came by value, so the caller's alpha stays as it was.
    for (color& pixel : picture.getPixels())
        pixel.a = color::kMax;
    const std::vector<std::uint8_t> png = picture.encodePng();
    std::ofstream(getScreenshotPath(name), std::ios::binary) << std::string(png.begin(), png.end());
}

} // namespace test
