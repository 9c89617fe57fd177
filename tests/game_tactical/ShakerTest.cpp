/*
 * Tests the short movements and tints that the shaker plays on an entity, with time moved on by
 * hand. A shake goes out to a peak and back to rest, and the scripts read the entity's state at
 * chosen moments. While one shake runs, another request for the same entity is ignored, so tests
 * must let it end or cancel it before starting the next.
 */
#include "tests/game_tactical/support/NavigationTest.h"

namespace test {
namespace {

using namespace kro;
using Shakes = NavigationTest;

TEST_F(Shakes, GoOutAndComeBackByTheirKind)
{
    // Peaks are offsets from the resting place (10, 20), read halfway out, at the peak, halfway
    // back and 1 ms past the end. A knock-back from (6, -1) gives x = 6.5 after 50 ms, 3 after
    // 100, 6.5 again after 300 and 10 at the end. The dodge requested midway must change nothing.
    // A dodge from (4, -1) may go to either side, so it is repeated 40 times until both are seen.
    runScript(R"(
        function after(ms) { wait(ms); Tactical.update(); return unit.getRelativePos() }
        unit.setPos(createVec(10, 20))
        foreach (test in [{kind = ShakeType.Jump, from = [6, -1], out = 400, back = 400, peak = [0, 7]},
                          {kind = ShakeType.KnockBack, from = [6, -1], out = 100, back = 400, peak = [-7, 0]},
                          {kind = ShakeType.KnockBack, from = [4, -1], out = 100, back = 400, peak = [0, 7]},
                          {kind = ShakeType.KnockBack, from = [4, 1], out = 100, back = 400, peak = [0, -5]},
                          {kind = ShakeType.KnockBack, from = [4, 0], out = 100, back = 400, peak = [0, -5]},
                          {kind = ShakeType.Dodge, from = [4, 0], out = 200, back = 350, peak = [0, -5]}]) {
            shaker.shake(unit, tile(test.from[0], test.from[1]), test.kind)
            assertNear(after(test.out / 2), 10 + test.peak[0] / 2.0, 20 + test.peak[1] / 2.0)
            shaker.shake(unit, tile(0, 0), ShakeType.Dodge)
            assertNear(after(test.out / 2), 10 + test.peak[0], 20 + test.peak[1])
            assertNear(after(test.back / 2), 10 + test.peak[0] / 2.0, 20 + test.peak[1] / 2.0)
            assertVec(after(test.back / 2 + 1), 10, 20)
        }

        local sides = {}
        for (local i = 0; i < 40; ++i) {
            shaker.shake(unit, tile(4, -1), ShakeType.Dodge)
            local peak = after(200), side = peak.X < 10 ? -1 : 1
            assertNear(peak, 10 + 5 * side, 25)
            sides[side] <- true
            shaker.cancel(unit)
        }
        assertEqual(sides.len(), 2)
    )");
}

TEST_F(Shakes, TintOnlyTheNamedSpritesAndRestoreThem)
{
    // The first call names no valid sprite list and must not start a shake, or it would block the
    // second one.
    runScript(R"(
        unit.addSprite("hat")
        shaker.shake(unit, tile(4, 1), ShakeType.Jump, createColor("#ff0000"), color(), 1, 0, "no array", 1)
        shaker.shake(unit, tile(4, 1), ShakeType.Jump, createColor("#0000ff"), createColor("#00ff00"), 0.8, 0.2, ["body"], 2)
        wait(300); Tactical.update()
    )");
    const scene::Sprite& body = *entityAt({4, 0}).getSprite("body");
    // After 300 of the 400 ms outwards the tint is three quarters done: red and green have dropped
    // from 255 to 64, and saturation has gone from 1 to 0.4 on its way to 0.2.
    EXPECT_THAT(body.getColor(), isColor({64, 64, 255}));
    EXPECT_EQ(body.getHighlight(), kGreen);
    EXPECT_NEAR(body.getHighlightFactor(), 0.75, 0.01);
    EXPECT_NEAR(body.getSaturation(), 0.4, 0.01);
    EXPECT_EQ(entityAt({4, 0}).getSprite("hat")->getColor(), kWhite);

    // The walk outlasts the shake, after which the sprite must have its own colours back and the
    // unit must stand on its target.
    runScript("findPathTo(4, 1); walk(); Tactical.update(); assertAt(unit, 4, 1)");
    EXPECT_EQ(body.getColor(), kWhite);
    EXPECT_EQ(body.getHighlightFactor(), 0);
    EXPECT_EQ(body.getSaturation(), 1);
}

TEST_F(Shakes, RefuseUnknownKindsAndNeitherOutliveNorStrandTheirEntity)
{
    // A table that is no entity is passed over quietly, while an unknown kind raises an error. A
    // shake begun during a teleport must not hold the unit back from (4, 1), and one cut short by
    // death must let the remaining updates run.
    runScript(R"(
        foreach (kind in [-1, 3]) {
            assertError(@() shaker.shake(unit, tile(4, 1), kind), "shake type")
            assertError(@() shaker.shake(unit, tile(4, 1), kind, color(), color(), 0, 1, [], 1), "shake type")
        }
        shaker.shake({}, tile(4, 1), ShakeType.Jump)
        shaker.cancel({})

        setUp(true)
        navigator.teleport(unit, tile(4, 1), null, null, true)
        wait(200); Tactical.update()
        shaker.shake(unit, tile(4, 0), ShakeType.Jump)
        settle()
        assertAt(unit, 4, 1)

        shaker.shake(unit, tile(4, 0), ShakeType.Jump, createColor("#ff0000"), color(), 1, 0, ["body"], 1)
        unit.die()
        settle()
    )");
}

} // namespace
} // namespace test
