#pragma once

#include "engine/render/Image.h"

#include <gmock/gmock.h>

#include <string>

namespace kro {
void PrintTo(color value, std::ostream* out);
}

namespace test {

constexpr kro::color kClear{0, 0, 0, 0};
constexpr kro::color kBlack{0, 0, 0, 255};
constexpr kro::color kWhite{255, 255, 255, 255};
constexpr kro::color kRed{255, 0, 0, 255};
constexpr kro::color kGreen{0, 255, 0, 255};
constexpr kro::color kBlue{0, 0, 255, 255};
constexpr kro::color kYellow{255, 255, 0, 255};

/// Every channel is within the tolerance; the default allows for rounding on the graphics card.
[[nodiscard]] testing::Matcher<kro::color> isColor(kro::color expected, int tolerance = 2);

/// The pixel just right of and above a point, in a picture whose centre is (0, 0) and whose y grows upwards.
[[nodiscard]] kro::color pixelAt(const kro::render::Image& picture, int x, int y);
[[nodiscard]] std::size_t countPixels(const kro::render::Image& picture, kro::color wanted);

/// Red and green above, blue and yellow below: any mirroring or turning shows.
[[nodiscard]] kro::render::Image makeQuarters(int side);

/// Saves an opaque copy under getScreenshotPath(name).
void saveScreenshot(kro::render::Image picture, const std::string& name);

} // namespace test
