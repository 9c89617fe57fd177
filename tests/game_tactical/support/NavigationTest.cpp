/*
 * Adds script helpers for movement tests on top of those the base class has already run. The
 * constructor binds wait() to the stepping of the test world, then runs the helpers, whose last
 * line calls setUp(). walk() and settle() advance the world through wait(), 100 milliseconds a
 * frame.
 */
#include "tests/game_tactical/support/NavigationTest.h"

namespace test {

using namespace kro;

namespace {

// setUp() empties the events last, so the callbacks of the spawn don't show up in a test. walk()
// fails after 100 frames rather than looping for ever when a journey doesn't end. assertNear()
// accepts a distance below 0.6: being off by 0.3 and 0.4 gives 0.25 < 0.36. Its negated test also
// fails on NaN.
constexpr std::string_view kHelpers = R"(
    navigator <- Tactical.getNavigator()
    shaker <- Tactical.getShaker()

    function setUp(isSeen = false) {
        ::hooks.clear()
        ::buildMap(12, 12)
        ::settings <- ::navigator.createSettings()
        ::unit <- ::spawnActor(4, 0)
        ::unit.addSprite("body").setBrush("red")
        ::Tactical.fillVisibility(1, isSeen)
        ::events.clear()
    }

    function spawnGuard(x, y) {
        local guard = ::spawnActor(x, y)
        guard.setFaction(2)
        guard.getTile().addZoneOfControl(2)
        ::events.clear()
        return guard
    }

    function findPathTo(x, y, range = 0) {
        return ::navigator.findPath(::unit.getTile(), ::tile(x, y), ::settings, range)
    }

    function walk(actionPoints = 99, fatigue = 99) {
        for (local frame = 0; ::navigator.travel(::unit, actionPoints, fatigue); ++frame) {
            ::assert(frame < 100)
            ::wait(100)
        }
    }

    function settle() {
        for (local frame = 0; frame < 30; ++frame) {
            ::wait(100)
            ::Tactical.update()
        }
    }

    function assertNear(vector, x, y) {
        if (!((vector.X - x) * (vector.X - x) + (vector.Y - y) * (vector.Y - y) < 0.36))
            ::failAssertion("expected about " + x + "," + y + ", got " + vector.X + "," + vector.Y)
    }

    function assertAt(entity, x, y) {
        ::assertVec(entity.getTile().Coords, x, y)
        ::assertEqual(::tile(x, y).getEntity(), entity)
        ::assertVec(entity.getPos(), ::tile(x, y).Pos.X, ::tile(x, y).Pos.Y)
    }

    function assertIdle() {
        ::assert(!::navigator.IsTravelling)
        ::assert(!::navigator.HasValidPath)
    }

    setUp()
)";

} // namespace

NavigationTest::NavigationTest()
{
    script::bind(script::rootTable(), m_clock).function("wait", [](Clock& clock, int milliseconds) {
        clock.world.step(std::chrono::milliseconds(milliseconds));
    });
    runScript(kHelpers, "navigation helpers");
}

} // namespace test
