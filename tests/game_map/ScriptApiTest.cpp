/*
 * Checks the functions and classes that the map code gives to scripts, mostly from inside scripts,
 * with the C++ side confirming what arrived. One fixture needs only a script machine, for colours,
 * vectors, jitter and the tile transition. The other adds a scene world and a sprite that scripts
 * reach as the global `sprite`. Both register the API in their constructors, when the script
 * machine already exists.
 */
#include "game/map/ScriptApi.h"

#include "engine/scene/Sprite.h"
#include "engine/tools/Random.h"
#include "game/map/ColorJitter.h"
#include "game/map/TileTransitionBridge.h"
#include "tests/scene/support/SceneWorld.h"
#include "tests/script/support/ScriptHost.h"

namespace {

using namespace kro;
using namespace std::chrono_literals;
using test::evaluate;
using test::runScript;

class ScriptValues : public test::ScriptTest {
protected:
    ScriptValues() { game::registerScriptAPI(); }
};

class ScriptSprites : public testing::Test, public test::SceneWorld {
protected:
    ScriptSprites()
    {
        game::registerScriptAPI();
        addBrush("moss", test::kGreen);
        script::rootTable().set("sprite", sprite);
    }

    test::LogCapture log;
    script::ScriptManager scripts;
    // Declared after the script manager and so destroyed before it. The fixture owns the sprite;
    // the script's `sprite` does not keep it alive.
    std::unique_ptr<scene::Sprite> sprite = std::make_unique<scene::Sprite>();
};

TEST_F(ScriptValues, ColoursAndVectors)
{
    // Red is the lowest byte of RGBA: 258 is 0x0102, so R is 2 and G is 1. Channels wrap instead
    // of clamping: 300 becomes 44, and 2 * 255 = 510 becomes 254, while 0.5 * 255 is cut to 127.
    // The vector constructors ignore their arguments, which is why createVec exists beside them.
    // The last lines feed infinities and a NaN to varyRGB, which must accept them and leave alpha
    // alone.
    runScript(R"(
        local channels = @(c) c.R + " " + c.G + " " + c.B + " " + c.A
        local tint = color()
        assertEqual(tint.RGBA, -1)
        tint.RGBA = 258
        assertEqual(channels(tint), "2 1 0 0")
        tint.RGBA = 0xFF00FF00
        tint.R = 300
        assertEqual(channels(tint), "44 255 0 255")

        assertEqual(channels(createColor("#ff8000")), "255 128 0 255")
        assertEqual(channels(createColor("ff")), "0 0 0 255")
        assertEqual(channels(createColor("")), "255 255 255 255")
        assertEqual(channels(createColorRGB(0.5, 1, 2)), "127 255 254 255")

        assert(vec2i(3, 4).X == 0 && vec2f().Y == 0.0)
        assertEqual(getVecDistance(createVec(1, 1), createVec(4, 5)), 5.0)
        assertError(@() getVecDistance(vec2f(), null), "the object is not a class instance")
        assertError(@() getVecDistance(vec2f(), vec2i()), "expected vec2f, got vec2i")

        local infinity = 1e38 * 1e38
        tint.varyRGB(infinity, -infinity, infinity - infinity)
        assertEqual(tint.A, 255)
    )");
}

TEST_F(ScriptValues, JitterIsExactAtBothEndsAndAlwaysDraws)
{
    for (int value = 0; value <= color::kMax; ++value) {
        const auto byte = static_cast<std::uint8_t>(value);
        const color old{byte, byte, byte, byte};
        tools::seedRandom(value);
        std::array<std::uint8_t, 4> drawn;
        // Predicts the next four random bytes. Seeding again below makes the tested functions draw
        // the same ones.
        for (std::uint8_t& number : drawn)
            number = static_cast<std::uint8_t>(tools::random());

        tools::seedRandom(value);
        // An amount of 1 replaces a channel with the drawn byte and 0 keeps it. Blue gets
        // drawn[2], which shows that green used up a number although its amount is 0.
        EXPECT_EQ(game::varyRGB(old, 1, 0, 1), (color{drawn[0], byte, drawn[2], byte}));
        // Continues the same sequence, so it must follow the call above. One number, the fourth,
        // serves all three channels.
        EXPECT_EQ(game::jitterColor(old, 1), (color{drawn[3], drawn[3], drawn[3], byte}));
        EXPECT_EQ(game::jitterColor(old, 0), old);
    }
}

TEST_F(ScriptValues, ThereIsOneTileTransition)
{
    // The reference stays usable through the script below because a second createTileTransition
    // resets this same record instead of making another.
    const auto& record = evaluate<game::TileTransitionBridge&>("::first <- createTileTransition()");
    runScript(R"(
        first.setBrush(0, "forgotten")
        first.setBlendIntoSockets(false)
        createTileTransition()
        first.setBrush(5, "edge")
        foreach (slot in [-1, 6]) assertError(@() first.setBrush(slot, "edge"), "out of range")
        assertError(@() first.getclass().instance().setBrush(0, "edge"), "holds no tile transition")
    )");
    // "forgotten" is gone from slot 0 through the reset, while `first` could still write to slot
    // 5, the last valid one. An instance made without its constructor holds no transition and is
    // refused.
    EXPECT_THAT(record.brushNames, testing::ElementsAre("", "", "", "", "", "edge"));
    EXPECT_TRUE(record.blendIntoSockets);
}

TEST_F(ScriptSprites, PropertiesAndMethodsActOnTheSprite)
{
    // Reading `Color` gives a copy, so writing its R leaves the sprite at 255. Assigning a whole
    // colour, as with `Highlight`, does reach it. A fade with a negative duration is over at once.
    runScript(R"(
        sprite.setBrush("moss")
        assertEqual(sprite.getBrush().Name, "moss")
        assertError(@() sprite.getBrush().ID = 1, "read-only")

        sprite.Color.R = 7
        assertEqual(sprite.Color.R, 255)
        sprite.Highlight = createColor("#102030")
        sprite.Alpha = 256 + 9
        sprite.Scale = 2
        sprite.varySaturation(1)
        assert(sprite.Saturation > 0.0009 && sprite.Saturation <= 1)
        assertError(@() sprite.Color = 5, "the object is not a class instance")

        sprite.stop()
        assert(sprite.Finished)
        sprite.fadeIn(-5)
        assert(!sprite.Fading)
        sprite.fadeOutAndHide(100)
        assert(sprite.Fading)
    )");
    EXPECT_EQ(sprite->getHighlight(), (color{0x10, 0x20, 0x30, 0xFF}));
    EXPECT_EQ(sprite->getScale(), 2);
    // One millisecond beyond the fade of 100 ms.
    step(101ms);
    EXPECT_FALSE(evaluate<bool>("sprite.Fading"));

    // An unknown name leaves the sprite without a brush and is logged once, rather than raised as
    // a script error.
    runScript(R"(sprite.setBrush("unknown"); assertEqual(sprite.getBrush(), null))");
    EXPECT_EQ(log.take("Unknown Brush requested: unknown"), 1u);
}

TEST_F(ScriptSprites, AGoneSpriteIsAnErrorEvenWhenThePoolReusesIt)
{
    sprite.reset();
    // The new sprite may get the address of the old one, so the script's stale handle cannot be
    // told by its address alone. That the new sprite stays visible shows the write never reached
    // it.
    sprite = std::make_unique<scene::Sprite>();
    EXPECT_EQ(test::scriptErrorOf("sprite.Visible = false"), "the sprite is gone");
    EXPECT_TRUE(sprite->isVisible());
}

} // namespace
