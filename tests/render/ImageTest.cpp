/*
 * Checks pictures and texture sizes by exact values, without a window or a renderer.
 */
#include "engine/render/TextureResource.h"
#include "tests/render/support/Pixels.h"

namespace kro::render {
namespace {

using namespace test;

TEST(Image, SurvivesPngAsEightBitRgbaAndRefusesDamagedFiles)
{
    Image image = makeQuarters(4);
    image.at(1, 2) = {10, 20, 30, 0};
    std::vector<std::uint8_t> png = image.encodePng();
    // A PNG file starts with 8 bytes of signature, 8 of chunk length and type, and 4 each for
    // width and height; the bit depth follows, then the colour type.
    constexpr std::size_t kBitDepthAt = 24;
    EXPECT_EQ(png.at(kBitDepthAt), 8);
    EXPECT_EQ(png.at(kBitDepthAt + 1), 6) << "the colour type RGBA";
    EXPECT_THAT(Image::decode(png).value().getPixels(), testing::ElementsAreArray(image.getPixels()));

    EXPECT_FALSE(Image::decode({}));
    EXPECT_FALSE(Image::decode(std::span(png).first(png.size() / 2)));
    EXPECT_FALSE(Image::decode(Image({Image::kMaxSide + 1, 1}, kRed).encodePng()));
    EXPECT_TRUE(Image().encodePng().empty());
}

TEST(Image, PremultipliesWithRounding)
{
    Image image({1, 1}, {200, 100, 50, 128});
    image.premultiply();
    EXPECT_EQ(image.at(0, 0), (color{100, 50, 25, 128}));
}

TEST(Image, BleedsTheAverageOfSolidPixelsIntoTransparentOnes)
{
    Image image({68, 16}, kClear);
    image.at(0, 0) = {200, 0, 0, 255};
    image.at(1, 0) = {0, 101, 0, 17};
    image.at(2, 0) = {0, 0, 255, 16};
    image.at(67, 0) = kBlue;
    image.bleed();

    // Red is (200 + 0) / 2 = 100 and green (0 + 101) / 2 = 50.5, cut to 50. Alpha 17 counts as
    // much as 255, while 16 does not count, so no blue gets in.
    EXPECT_EQ(image.at(5, 5), (color{100, 50, 0, 0}));
    EXPECT_EQ(image.at(2, 0), (color{0, 0, 255, 16})) << "faint pixels neither count nor change";
    EXPECT_EQ(image.at(20, 5), (color{100, 50, 0, 0})) << "an empty block looks one block further";
    EXPECT_EQ(image.at(40, 5), kClear) << "but not two";
    EXPECT_EQ(image.at(66, 5), (color{0, 0, 255, 0})) << "and then fills the strip beyond the last block";
}

TEST(TextureSize, RoundsUpToPowersOfTwoWithinLimits)
{
    EXPECT_EQ(computeTextureSize({1920, 1024}), vec2i(2048, 1024));
    // Sides below 16 are raised to 16, even an empty one.
    EXPECT_EQ(computeTextureSize({0, 17}), vec2i(16, 32));
    // A side beyond 4096 is returned unrounded.
    EXPECT_EQ(computeTextureSize({4096, 4097}), vec2i(4096, 4097));

    // Sides 256, 128, 64, 32 and 16 at four bytes: 262144 + 65536 + 16384 + 4096 + 1024.
    EXPECT_EQ(computeMipChainSize({256, 256}, 4, 1000), 349184U);
    EXPECT_EQ(computeMipChainSize({256, 256}, 4, 0), 262144U);
    EXPECT_EQ(computeMipChainSize({8, 8}, 1, 1000), 80U);
}

} // namespace
} // namespace kro::render
