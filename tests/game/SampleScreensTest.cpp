// The pictures of the sample's screens must not move while they are held, or no two of them could be compared.

#include "tests/game/support/SampleScreens.h"

#include <gmock/gmock.h>

#include <cstdlib>

namespace {

using kro::color;
using test::Screen;

struct Landmark {
    Screen screen;
    /// Window pixels from the top left, where the pages put something of that colour at 1920 x 1080.
    kro::vec2i place;
    color colour;
};

// A page's lengths are in rem, 21 pixels at this height.
constexpr std::array<Landmark, 3> kLandmarks{{
    {Screen::Title, {147, 593}, {241, 180, 90, 255}},    // the middle of the amber button "Play"
    {Screen::WorldMap, {16, 52}, {138, 109, 60, 255}},   // the brass border of the card at the top left
    {Screen::Skirmish, {593, 989}, {138, 109, 60, 255}}, // the brass border of the panel of the selected piece
}};

bool isNear(color seen, color wanted)
{
    constexpr int kTolerance = 24;
    return std::abs(seen.r - wanted.r) + std::abs(seen.g - wanted.g) + std::abs(seen.b - wanted.b) <= kTolerance;
}

TEST(SampleScreens, HoldEachScreenStillAndStartAnewForAnEarlierOne)
{
    test::SampleScreens screens;
    kro::render::Image title;
    for (const Landmark& landmark : kLandmarks) {
        SCOPED_TRACE(test::getName(landmark.screen));
        screens.show(landmark.screen);
        const kro::render::Image picture = screens.readPixels();
        ASSERT_EQ(picture.getSize(), kro::vec2i(test::SampleScreens::kWidth, test::SampleScreens::kHeight));
        EXPECT_TRUE(isNear(picture.at(landmark.place.x, landmark.place.y), landmark.colour));
        for (int frame = 0; frame < 3; ++frame)
            screens.runFrame();
        EXPECT_TRUE(screens.readPixels() == picture) << "The picture moves.";
        if (landmark.screen == Screen::Title)
            title = picture;
    }

    screens.show(Screen::Title);
    EXPECT_EQ(screens.getScreen(), Screen::Title);
    EXPECT_TRUE(screens.readPixels() == title);
    EXPECT_THAT(screens.getGame().getLog().takeProblems(), testing::IsEmpty());
}

} // namespace
