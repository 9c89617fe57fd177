/*
 * Checks where planes and line segments end up on screen, against the boxes they report. Entities
 * are put in the fixture's queue, drawn into a picture and judged by counting coloured pixels and
 * probing corners. Shapes are laid out on whole pixels wherever exact counts are expected.
 */
#include "engine/scene/entity/Lines.h"
#include "engine/scene/entity/Plane.h"
#include "tests/scene/SpriteFixture.h"

namespace kro::scene::entity {
namespace {

using namespace test;
using render::Image;
using PlaneTest = SpriteFixture;
using LinesTest = SpriteFixture;

TEST_F(PlaneTest, IsDrawnAtItsWorldPositionButBoxedAtItsOwn)
{
    const auto parent = tools::makeIntrusive<Plane>();
    const auto child = tools::makeIntrusive<Plane>();
    parent->setPosition({50, 0});
    parent->addChild(child);
    child->setPosition({10, -20});
    child->getSprite().setBrush(addBrush("red", {{4, 2}, kRed}, 1, {.offset = {1, 2}}));
    child->getSprite().setScale(2);

    EXPECT_EQ(parent->getBoundingBox(), (Rect{50, 50, 0, 0}));
    // The box uses the child's own position, not its parent's. The offset is not scaled but the 4
    // x 2 picture is: x = 10 + 1 ± 4 and y = -20 + 2 ± 2.
    EXPECT_EQ(child->getBoundingBox(), (Rect{7, 15, -20, -16}));
    EXPECT_EQ(child->getSize(), vec2f(1, 2));

    parent->renderRecursive(m_queue);
    // The queued and the direct path must give the same picture: the box above moved by the
    // parent's 50, with corners at (57, -20) and (64, -17).
    for (const Image& picture : {drawQueue(), capture([&] { parent->drawRecursive(getContext()); })}) {
        EXPECT_EQ(countPixels(picture, kRed), 8U * 4);
        EXPECT_EQ(pixelAt(picture, 57, -20), kRed);
        EXPECT_EQ(pixelAt(picture, 64, -17), kRed);
    }
}

TEST_F(PlaneTest, EveryStandardMaterialDrawsItAndTheLowerDepthIsInFront)
{
    Plane behind;
    behind.getSprite().setBrush(addBrush("behind", kBlue));
    for (const char* material : {"Solid", "SolidAntiAliased", "Simple", "Sprite", "SpriteDOF", "Background"}) {
        Plane plane;
        plane.getSprite().setBrush(
            addBrush(material, {{8, 8}, kWhite}, 1, {.materialKey = tools::hashString(material)}));
        plane.getSprite().setColor(kRed);
        plane.setDepth(-1);
        // Queued before the plane behind it, so the order of queueing alone would let blue cover
        // the red.
        plane.render(m_queue);
        behind.render(m_queue);
        const Image picture = drawQueue();
        EXPECT_EQ(countPixels(picture, kRed), 8U * 8) << material;
        EXPECT_EQ(countPixels(picture, kBlue), 16U * 16 - 8 * 8) << material;
    }
}

TEST_F(PlaneTest, AntiAliasedMaterialSoftensSlantedEdges)
{
    Plane plane;
    plane.getSprite().setBrush(addBrush("soft", {{40, 40}, kWhite}, 1, {.materialKey = material::kSolidAntiAliased}));
    plane.getSprite().setRotation(20);
    plane.render(m_queue);
    const Image picture = drawQueue();
    // The inner 38 x 38 pixels stay pure white; the slanted rim must hold blended pixels that are
    // neither white nor clear.
    EXPECT_GT(countPixels(picture, kWhite), 38U * 38);
    EXPECT_GT(picture.getPixels().size() - countPixels(picture, kWhite) - countPixels(picture, kClear), 40U);
}

TEST_F(LinesTest, DrawsItsSegmentsTurnedAboutItself)
{
    Lines lines;
    lines.render(m_queue);
    EXPECT_TRUE(m_queue.isEmpty());

    lines.setPosition({50, 50});
    lines.getSegments().push_back({{{{10, 10}, {10, 20}, {30, 10}, {30, 20}}}, kRed});
    // The box spans the entity's own position as well as the corners, hence 50 to 80 rather than
    // 60 to 80.
    EXPECT_EQ(lines.getBoundingBox(), (Rect{50, 80, 50, 70}));
    lines.setFlag(EntityFlag::StaysAtRoot);
    EXPECT_TRUE(lines.getBoundingBox().surrounds({-1e30F, 1e30F}));

    // A quarter turn takes (x, y) to (-y, x), so the 20 x 10 block lands on x 30 to 40 and y 60 to
    // 80, still 200 pixels.
    lines.setRotation(90);
    lines.render(m_queue);
    const Image picture = drawQueue();
    EXPECT_EQ(countPixels(picture, kRed), 200U);
    EXPECT_EQ(pixelAt(picture, 30, 60), kRed);
    EXPECT_EQ(pixelAt(picture, 39, 79), kRed);

    Plane plane;
    plane.getSprite().setBrush(addBrush("solid", {{2, 2}, kWhite}, 1, {.materialKey = material::kSolid}));
    plane.render(m_queue);
    EXPECT_EQ(pixelAt(drawQueue(), 0, 0), kWhite) << "the turn must not linger in the streams";
}

TEST_F(LinesTest, MoreSegmentsThanTheStreamsHoldAllAppear)
{
    Lines lines;
    for (int number = 0; number < 10000; ++number) {
        // Unit squares on a 100 x 100 grid do not overlap, so a single lost segment would change
        // the count.
        const vec2f at(number % 100, number / 100);
        lines.getSegments().push_back({{at, at + vec2f(0, 1), at + vec2f(1, 0), at + vec2f(1, 1)}, kRed});
    }
    lines.render(m_queue);
    EXPECT_EQ(countPixels(drawQueue(), kRed), 10000U);
}

} // namespace
} // namespace kro::scene::entity
