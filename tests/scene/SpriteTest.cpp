/*
 * Tests a sprite from placement and animation to fades, looks, materials and storage. Most tests
 * give it a small brush, step the clock by hand and read pixels back at the origin; the animation
 * tests call animate() and read the frame without drawing. Fades and looks take effect while
 * drawing, so state read before and after a drawing may differ. Later tests put several sprites
 * into one queue, or draw past it directly, to show that batches do not disturb one another.
 */
#include "engine/scene/Sprite.h"

#include "engine/scene/entity/Plane.h"
#include "tests/scene/SpriteFixture.h"

#include <limits>

namespace kro::scene {
namespace {

using namespace test;
using render::Image;
using testing::ElementsAre;

class SpriteTest : public SpriteFixture {
protected:
    Image show(Sprite& sprite)
    {
        sprite.render(m_queue, {0, 0}, 0);
        return drawQueue();
    }

    color showColor() { return pixelAt(show(m_sprite), 0, 0); }

    /// The four pixels around a point, in reading order.
    std::array<color, 4> showAround(int x, int y)
    {
        // Rows grow upwards, so the row at y is the upper one and y - 1 the lower.
        const Image picture = show(m_sprite);
        return {pixelAt(picture, x - 1, y), pixelAt(picture, x, y), pixelAt(picture, x - 1, y - 1),
                pixelAt(picture, x, y - 1)};
    }

    void setAnimation(BrushRecord record)
    {
        // The counter gives each brush a name of its own. The 8 x 2 picture is split into four
        // frames of 2 x 2.
        m_sprite.setBrush(addBrush(tools::concat("frames", ++m_brushCount), {{8, 2}, kWhite}, 4, std::move(record)));
    }

    /// The frame after each of the waits.
    std::vector<std::size_t> getFramesAfter(std::initializer_list<int> waitsMs)
    {
        std::vector<std::size_t> frames;
        for (const int waitMs : waitsMs) {
            wait(waitMs);
            m_sprite.animate();
            frames.push_back(m_sprite.getFrame());
        }
        return frames;
    }

    /// A registered material that shows only the vertex colour, whatever the texture.
    tools::TIntrusiveSmartPointer<render::Context> addPlainContext()
    {
        write("plain.vs", R"(
            uniform vec3 u_scale;
            in vec4 a_vertexColor0;
            out vec4 v_tint;
            void main()
            {
                gl_Position = vec4(a_position.xyz * u_scale, 1.0);
                v_tint = a_vertexColor0 / 255.0;
            })");
        // Leaves the texture unread, so a white sprite colour shows white even on a red picture;
        // that tells this material from the usual one.
        write("plain.fs", "in vec4 v_tint; void main() { gl_FragColor = v_tint; }");
        auto context = render::Context::createBlended("Plain", "plain.vs", "plain.fs", 1);
        getRenderer().addContext(context);
        return context;
    }

    Sprite m_sprite;
    int m_brushCount = 0;
};

TEST_F(SpriteTest, PlacesScalesTurnsAndMirrorsItsPicture)
{
    m_sprite.setBrush(addBrush("quarters", makeQuarters(16), 1, {.offset = {20, 30}}));
    // Adds to the brush's offset: 30 + 10 puts the centre at y = 40.
    m_sprite.setVerticalOffset(10);
    EXPECT_THAT(showAround(20, 40), ElementsAre(kRed, kGreen, kBlue, kYellow));

    m_sprite.setHorizontalFlipping(true);
    // Flipping mirrors the offset along with the picture, hence x = -20.
    EXPECT_THAT(showAround(-20, 40), ElementsAre(kGreen, kRed, kYellow, kBlue));
    m_camera.setFlipped(true);
    // The camera stays flipped from here on, so the sprite's own flip is cancelled unless a flag
    // sets the camera's aside.
    EXPECT_THAT(showAround(20, 40), ElementsAre(kRed, kGreen, kBlue, kYellow)) << "two mirrors cancel";
    for (const SpriteFlag flag : {SpriteFlag::IgnoreCameraFlip, SpriteFlag::KeepUnmirrored}) {
        m_sprite.setFlags(flag);
        EXPECT_THAT(showAround(-20, 40), ElementsAre(kGreen, kRed, kYellow, kBlue));
        m_sprite.setFlags(flag, false);
    }

    m_sprite.setFlags({SpriteFlag::IgnoreOffsets, SpriteFlag::MirrorVertically});
    EXPECT_THAT(showAround(0, 0), ElementsAre(kBlue, kYellow, kRed, kGreen));
    m_sprite.setRotation(90);
    m_sprite.setScale(2);
    // The quarter turn runs anticlockwise: the upper right yellow goes to the upper left and the
    // lower right green to the upper right.
    EXPECT_THAT(showAround(0, 0), ElementsAre(kYellow, kGreen, kBlue, kRed));
    // A quarter is 8 x 8 pixels, doubled by the scale.
    EXPECT_EQ(countPixels(show(m_sprite), kRed), 16U * 16);
}

TEST_F(SpriteTest, ShowsTheCurrentFrame)
{
    Image frames({4, 2}, kRed);
    // The frames lie side by side, so the right half of the picture is the second one.
    frames.at(2, 0) = frames.at(3, 0) = frames.at(2, 1) = frames.at(3, 1) = kGreen;
    m_sprite.setBrush(addBrush("frames", frames, 2, {.frameTimeMs = 100}));
    EXPECT_EQ(showColor(), kRed);
    wait(100);
    EXPECT_EQ(showColor(), kGreen);
}

TEST_F(SpriteTest, PlaysOnceAndRestsOnTheLastFrame)
{
    setAnimation({.frameTimeMs = 100});
    // The waits add up to 99, 230, 299, 300 and 399 ms. The last frame gets its full 100 ms, so
    // the animation finishes at 400.
    EXPECT_THAT(getFramesAfter({99, 131, 69, 1, 99}), ElementsAre(0, 2, 2, 3, 3));
    EXPECT_FALSE(m_sprite.isFinished());
    EXPECT_THAT(getFramesAfter({1, 1000}), ElementsAre(3, 3));
    EXPECT_TRUE(m_sprite.isFinished());

    m_sprite.play();
    EXPECT_THAT(getFramesAfter({100}), ElementsAre(1));
    m_sprite.stop();
    EXPECT_THAT(getFramesAfter({100}), ElementsAre(1));
    m_sprite.finish();
    EXPECT_EQ(m_sprite.getFrame(), 3U);

    // Setting the same brush again restarts the animation.
    m_sprite.setBrush(m_sprite.getBrush());
    EXPECT_EQ(m_sprite.getFrame(), 0U);
    EXPECT_FALSE(m_sprite.isFinished());
    m_sprite.setBrush(addBrush("still", kRed));
    // With a single frame there is nothing left to play.
    EXPECT_TRUE(m_sprite.isFinished());
}

TEST_F(SpriteTest, LoopsWithItsPauseInWholeFrames)
{
    setAnimation({.frameTimeMs = 100, .pauseStartMs = 250, .pauseEndMs = 251, .flags = BrushFlag::Loop});
    // Frame 0 comes back at 400 ms and stays until 700 instead of 500. The pause thus adds 200 ms:
    // 250 is cut to two whole frames.
    EXPECT_THAT(getFramesAfter({399, 1, 299, 1}), ElementsAre(3, 0, 0, 1));

    for (const std::uint32_t endMs : {250U, 10U}) {
        setAnimation({.frameTimeMs = 100, .pauseStartMs = 250, .pauseEndMs = endMs, .flags = BrushFlag::Loop});
        // Without a pause, 4600 ms are 46 frames, and 46 mod 4 = 2.
        EXPECT_THAT(getFramesAfter({400, 100, 4100}), ElementsAre(0, 1, 2)) << "an empty or inverted range is no pause";
    }

    // A frame time of 0 must not be divided by; frame 1 after 5 ms fits one frame per millisecond,
    // as 5 mod 4 = 1. The random scale replaces the 9 set below.
    setAnimation({.frameTimeMs = 0, .flags = {BrushFlag::Loop, BrushFlag::RandomScale}});
    m_sprite.setScale(9);
    EXPECT_THAT(getFramesAfter({0, 5}), ElementsAre(0, 1));
    EXPECT_THAT(m_sprite.getScale(), testing::AllOf(testing::Ge(0.5F), testing::Le(1)));
}

TEST_F(SpriteTest, SpinsFromWhenItGotItsBrush)
{
    // Time that passes before the brush is set must not count towards the angle.
    wait(1500);
    setAnimation({.spinSpeed = 90});
    getFramesAfter({1000});
    EXPECT_FLOAT_EQ(m_sprite.getRotation(), 90);
    getFramesAfter({3100});
    // At 4.1 s the angle would be 369 degrees; past the full turn it is expected at 0, not at 9.
    EXPECT_EQ(m_sprite.getRotation(), 0);
}

TEST_F(SpriteTest, FadesAndTakesTheTargetAtTheFirstDrawingAfterwards)
{
    m_sprite.setBrush(addBrush("white", kWhite));
    m_sprite.fadeOutAndHide(1000);
    wait(500);
    EXPECT_THAT(showColor(), isColor({127, 127, 127, 127}));
    m_sprite.setFlags(SpriteFlag::IgnoreFade);
    // The flag hides the fade from view but does not stop it.
    EXPECT_EQ(showColor(), kWhite);
    m_sprite.setFlags(SpriteFlag::IgnoreFade, false);
    EXPECT_TRUE(m_sprite.isFading());

    wait(500);
    EXPECT_FALSE(m_sprite.isFading());
    // The fade is over by the clock, yet the stored alpha changes, and the sprite hides, when it
    // is next drawn.
    EXPECT_EQ(m_sprite.getAlpha(), 255);
    EXPECT_EQ(showColor(), kClear);
    EXPECT_EQ(m_sprite.getAlpha(), 0);
    EXPECT_FALSE(m_sprite.isVisible());

    m_sprite.setVisible(true);
    m_sprite.fadeOutAndHide(10);
    // The new fade replaces the one before it together with its hiding, so the sprite stays
    // visible.
    m_sprite.fadeIn(0);
    EXPECT_EQ(showColor(), kWhite);
    m_sprite.fade({1, 2, 3, 255}, 0);
    EXPECT_EQ(showColor(), (color{1, 2, 3, 255}));
    EXPECT_TRUE(m_sprite.isVisible());
}

TEST_F(SpriteTest, DarkensBelowTheCamerasLevelAndPassesItsLooksOn)
{
    entity::Plane owner;
    Sprite& sprite = owner.getSprite();
    sprite.setBrush(addBrush("red", kRed));
    sprite.setLevelOffset(1);
    sprite.setLevelFade(0.25F);
    // The sprite is on level 1. A camera on 3 is two levels above it, so 1 - 2 * 0.25 leaves half
    // of the red; on 9 the result would be negative and is held at 0.
    for (const auto& [cameraLevel, red] : {std::pair<int, std::uint8_t>{0, 255}, {3, 127}, {9, 0}}) {
        m_camera.level = cameraLevel;
        EXPECT_THAT(pixelAt(show(sprite), 0, 0), isColor({red, 0, 0, 255})) << cameraLevel;
    }

    // The camera is still on level 9, where the sprite would be black.
    sprite.setFlags(SpriteFlag::IgnoreLevel);
    sprite.setSaturationFactor(0);
    sprite.setHighlight(kBlue);
    sprite.setHighlightFactor(0.5F);
    // Saturation comes before the highlight: red turns to a grey of about 76, and half of that
    // plus half of the blue gives 38, 38 and 166.
    EXPECT_THAT(pixelAt(show(sprite), 0, 0), isColor({38, 38, 166, 255}));
}

// A batch writes only what its shaders read; one whose shaders read more must not find what an earlier one left.
TEST_F(SpriteTest, WritesItsLooksAfterABatchWhoseShadersReadFewer)
{
    const auto plainContext = addPlainContext();
    Sprite plain;
    plain.setBrush(addBrush("plain", Image({4, 4}, kWhite), 1, {.materialKey = plainContext->getKey()}));

    entity::Plane owner;
    Sprite& lit = owner.getSprite();
    lit.setBrush(addBrush("lit", kRed));
    lit.setFlags(SpriteFlag::IgnoreLevel);
    lit.setHighlightFactor(0.5F);
    lit.setHighlight(kGreen);
    const color green = pixelAt(show(lit), 0, 0);
    lit.setHighlight(kBlue);
    const color blue = pixelAt(show(lit), 0, 0);
    // If the highlight made no difference, the comparison at the end would prove nothing.
    ASSERT_NE(green, blue);

    // The last drawing used blue, so looks left over from it would show up as a difference from
    // green.
    lit.setHighlight(kGreen);
    plain.render(m_queue, {60, 60}, 2);
    lit.render(m_queue, {0, 0}, 1);
    const Image picture = drawQueue();
    EXPECT_THAT(pixelAt(picture, 60, 60), isColor(kWhite));
    EXPECT_THAT(pixelAt(picture, 0, 0), isColor(green));
}

// The queue takes the material from the sprite's node, which a change of brush alone keeps up to date.
TEST_F(SpriteTest, IsQueuedWithTheMaterialOfItsBrushAfterAChangeOrADrawingElsewhere)
{
    const auto plainContext = addPlainContext();
    Brush* red = addBrush("red", kRed);
    Brush* tinted = addBrush("tinted", Image({16, 16}, kRed), 1, {.materialKey = plainContext->getKey()});

    m_sprite.setBrush(red);
    EXPECT_THAT(showColor(), isColor(kRed));
    m_sprite.setBrush(tinted);
    EXPECT_THAT(showColor(), isColor(kWhite));
    m_sprite.setBrush(red);
    EXPECT_THAT(showColor(), isColor(kRed));

    const Image picture = capture([&] {
        // Drawing directly with another context must not change the material under which the
        // sprite is queued next.
        m_sprite.draw(*plainContext, {60, 60});
        m_sprite.render(m_queue, {0, 0}, 0);
        getRenderer().renderQueue(m_queue);
    });
    EXPECT_THAT(pixelAt(picture, 0, 0), isColor(kRed));
    EXPECT_THAT(pixelAt(picture, 60, 60), isColor(kWhite));
}

TEST_F(SpriteTest, DrawsNothingWithoutBrushFramesMaterialOrVisibility)
{
    // The screen is 256 x 256, so the sprite counts as shown if a single pixel is not clear.
    const auto isShown = [this] { return countPixels(show(m_sprite), kClear) != 256 * 256; };
    m_sprite.setBrush(addBrush("no frames", {{2, 2}, kRed}, 0));
    // With no frames there is no last one to go to, and the frame count minus one would wrap
    // around.
    m_sprite.finish();
    EXPECT_FALSE(isShown());
    m_sprite.setBrush(addBrush("no material", {{2, 2}, kRed}, 1, {.materialKey = 42}));
    EXPECT_FALSE(isShown());

    m_sprite.setBrush(addBrush("fine", kRed));
    m_sprite.setVisible(false);
    EXPECT_FALSE(isShown());
    m_sprite.setVisible(true);
    EXPECT_TRUE(isShown());

    // Queued while it still has its brush, which is gone by the time the queue is drawn.
    m_sprite.render(m_queue, {0, 0}, 0);
    m_sprite.setBrushByName("unknown");
    EXPECT_EQ(m_log.take("Unknown Brush requested: unknown"), 1U);
    EXPECT_FALSE(isShown()) << "the brush went while the sprite was queued";
}

TEST_F(SpriteTest, SurvivesAnyNumber)
{
    using Limits = std::numeric_limits<float>;
    entity::Plane owner;
    Sprite& sprite = owner.getSprite();
    sprite.setBrush(addBrush("red", kRed));
    // Adding the level offset to this level goes beyond the range of int.
    owner.setLevel(INT32_MAX);
    sprite.setLevelOffset(100);
    m_camera.level = INT32_MAX;
    for (const float number : {Limits::quiet_NaN(), Limits::infinity(), Limits::lowest()}) {
        // There is no expectation in the loop; getting through it is the test. Each setter is put
        // back to 1 afterwards, so that one bad number is tried at a time.
        for (const auto set : {&Sprite::setScale, &Sprite::setRotation, &Sprite::setSpinSpeed, &Sprite::setLevelFade,
                               &Sprite::setSaturation, &Sprite::setHighlightFactor, &Sprite::setVerticalOffset}) {
            (sprite.*set)(number);
            sprite.fadeOut(UINT32_MAX);
            wait(16);
            show(sprite);
            (sprite.*set)(1);
        }
    }
}

TEST_F(SpriteTest, AnyNumberDrawnAtOnceAllAppearAlsoAfterAChangeOfVideoMode)
{
    m_sprite.setBrush(addBrush("dot", kGreen, {1, 1}));
    const auto drawMany = [this] {
        // The half pixel puts each dot's centre in the middle of a pixel, so 10000 dots fill
        // exactly 10000 pixels.
        for (int number = 0; number < 10000; ++number)
            m_sprite.draw(getContext(), vec2f(number % 100, number / 100) + 0.5F);
    };
    EXPECT_EQ(countPixels(capture(drawMany), kGreen), 10000U);
    // The 100 x 100 block still fits the new size, so the same count is expected, first drawn
    // directly and then one dot through the queue.
    changeVideoMode(320, 240);
    EXPECT_EQ(countPixels(capture(drawMany), kGreen), 10000U);
    EXPECT_EQ(countPixels(show(m_sprite), kGreen), 1U);
}

TEST_F(SpriteTest, RecordHasItsFixedLayoutAndReadsBack)
{
    m_sprite.setBrush(addBrush("a", kRed));
    m_sprite.setColor({1, 2, 3, 4});
    m_sprite.setScale(2);
    m_sprite.setSaturation(0.5F);
    m_sprite.setLevelFade(0.25F);
    m_sprite.setLevelOffset(-1);
    // The fade is still running when the sprite is stored; its target is not part of the record.
    m_sprite.fade(kBlue, 5000);
    m_sprite.serialize(*openScratchFile(io::OpenMode::Write));

    using namespace std::string_literals;
    // The s suffix keeps the zero bytes; built from a plain literal, the string would end after
    // the first letter.
    const std::string record = "a\0\0\0\0\0\0\0"
                               "\7\0\x10\0"
                               "\1\2\3\4"
                               "\0\0\0\x40"
                               "\0\0\0\x3F"
                               "\0\0\x80\x3E"
                               "\xFF"s;
    EXPECT_EQ(openScratchFile(io::OpenMode::Read)->readAll(), record);

    Sprite copy;
    copy.deserialize(*openScratchFile(io::OpenMode::Read));
    // Writing the copy back and comparing bytes covers the stored fields without naming them one
    // by one.
    copy.serialize(*openScratchFile(io::OpenMode::Write));
    EXPECT_EQ(openScratchFile(io::OpenMode::Read)->readAll(), record);
    show(copy);
    EXPECT_EQ(copy.getColor(), (color{1, 2, 3, 4})) << "a fade whose target was not stored must not blank the sprite";
}

} // namespace
} // namespace kro::scene
