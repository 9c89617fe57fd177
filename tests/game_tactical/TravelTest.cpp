/*
 * Checks how the navigator moves an entity over the map, either along a found path with travel()
 * or straight to a tile with teleport(). Scripts prepare a situation, install hooks that may stop
 * or disturb the move, and then call travel() or update() again after each wait until it returns
 * false. In sight a move has three phases, lift, flight and landing, while in the fog it can end
 * within the first call. The checks then cover the final tile, the order of the events, the layer
 * and the transparency. Both suite names stand for the same fixture.
 */
#include "tests/game_tactical/support/NavigationTest.h"

namespace test {
namespace {

using namespace kro;
using Travel = NavigationTest;
using Jumps = NavigationTest;

TEST_F(Travel, PutsEveryStepToTheScriptsBeforeItMoves)
{
    // The step, attack and zone callbacks run for the whole way before onMovementStart, so the end
    // is known before anything moves. The guard at (5, -1) borders on the start and attacks when
    // the unit leaves it. The guard at (5, 2) borders on rows 2 and 3, so its zone is entered,
    // left and entered again. True from onMovementStep lets the step happen, while false from the
    // other two hooks lets the unit carry on.
    runScript(R"(
        findPathTo(4, 3)
        tile(4, 1).Level = 1
        spawnGuard(5, -1); spawnGuard(5, 2)
        local notes = []
        hooks.onMovementStep <- @(next, levels) notes.append("step " + next.Y + " " + levels) || true
        hooks.onMovementStart <- @(here) notes.append("start " + here.Y)
        hooks.onMovementFinish <- @(here) notes.append("finish " + here.Y)
        hooks.onAttackOfOpportunity <- @(mover, atEnd) notes.append("attack " + getTile().Y + " " + atEnd) && false
        hooks.onMovementInZoneOfControl <- @(mover, enters) notes.append("zone " + (mover == ::unit && enters)) && false
        assert(!navigator.travel(unit, 6, 0))
        assertEqual(notes.reduce(@(a, b) a + ", " + b), "step 1 1, attack -1 false, step 2 -1, zone true, zone false, " +
                                                        "step 3 0, zone true, start 0, finish 3")
        assertAt(unit, 4, 3)
        assertIdle()
    )");
}

TEST_F(Travel, EndsWhereItIsStoppedButNeverOnAnOccupiedTile)
{
    struct Case {
        const char* situation;
        int actionPoints;
        int endRow;
        // Counts the steps put to the scripts, which can exceed endRow when a step is refused or
        // the unit is set back.
        int stepCount;
    };
    // A tile costs 2 action points here, so 8 reach row 4 and 7 only row 3. An actor on the way
    // may be passed but not stopped on: with 7 points and row 3 taken, the unit ends on row 2.
    // When the hook refuses row 3 it has still been asked three times, hence 2 rows and 3 steps.
    // An obstacle that onMovementStart puts on row 4 comes after the planning, so four steps are
    // counted and the unit ends on row 3.
    const Case cases[] = {
        {"", 8, 4, 4},
        {"", 7, 3, 3},
        {"", 1, 0, 0},
        {"settings.FatigueCosts = [0, 40]", 8, 2, 2},
        {"spawnActor(4, 3)", 8, 4, 4},
        {"spawnActor(4, 3)", 7, 2, 2},
        {"spawnActor(4, 4)", 8, 3, 3},
        {"spawnActor(4, 4); spawnActor(4, 3)", 8, 2, 2},
        {"spawnActor(4, 1); findPathTo(4, 1, 1)", 8, 0, 0},
        {"hooks.onMovementStep <- @(next, _) next.Y < 3", 8, 2, 3},
        {"hooks.onMovementStep <- @(next, _) next.Y < 3; spawnActor(4, 2)", 8, 1, 3},
        {"hooks.onMovementStep <- @(next, _) next.Y < 2; spawnActor(4, 1)", 8, 0, 2},
        {"hooks.onMovementStart <- @(_) ::spawnObstacle(4, 4)", 8, 3, 4},
        {"hooks.onMovementStart <- @(_) ::spawnObstacle(4, 1)", 2, 0, 1},
        {"spawnGuard(5, -1); hooks.onAttackOfOpportunity <- @(...) true", 8, 0, 1},
        {"spawnGuard(5, 2); hooks.onMovementInZoneOfControl <- @(_, enters) enters", 8, 2, 2},
        {"spawnGuard(5, 2); hooks.onMovementInZoneOfControl <- @(_, enters) !enters", 8, 2, 2},
        {"spawnGuard(5, 2); hooks.onMovementInZoneOfControl <- @(...) true; tile(5, 2).Level = 2", 8, 4, 4},
        {"spawnGuard(5, 2); hooks.onMovementInZoneOfControl <- @(...) true; spawnActor(4, 2)", 8, 3, 3},
        // Thrown back, to the last tile that was free.
        {"spawnGuard(5, 2); hooks.onMovementInZoneOfControl <- hooks.onAttackOfOpportunity <- @(...) true", 8, 1, 2},
        {"spawnGuard(5, 2); hooks.onMovementInZoneOfControl <- hooks.onAttackOfOpportunity <- @(...) true\n"
         "spawnActor(4, 2)",
         8, 1, 3},
    };
    for (const Case& test : cases) {
        for (const char* isSeen : {"false", "true"}) {
            SCOPED_TRACE(tools::concat(test.situation, ", ", test.actionPoints, " points, seen: ", isSeen));
            // The path is found before the situation is set up, so actors and obstacles from the
            // table appear on a path that already exists.
            runScript(tools::concat("setUp(", isSeen, "); findPathTo(4, 4)\n", test.situation, "\nwalk(",
                                    test.actionPoints, "); settle(); assertIdle(); assertAt(unit, 4, ", test.endRow,
                                    ")"));
            const auto count = [](const char* name) {
                return evaluate<int>(tools::concat("events.filter(@(_, event) event == \"", name, "\").len()"));
            };
            EXPECT_EQ(count("onMovementStep"), test.stepCount);
            // The two must pair up, also when the unit does not move and neither has run.
            EXPECT_EQ(count("onMovementStart"), count("onMovementFinish"));
        }
    }
}

TEST_F(Travel, LiftsCrossesAndLands)
{
    // The waits stop at the middle of a phase or 1 ms past its end. The lift takes 150 ms and
    // reaches 40, so 75 ms give 20. The flight rises from 40 to 50, which is 45 halfway, and the
    // landing sinks from 50 within 250 ms, so 125 ms give 25. While a path is travelled,
    // isTravelling() is true for other entities too, and new paths and jumps are refused.
    runScript(R"(
        setUp(true)
        unit.setDiscovered(false)
        function after(ms) { wait(ms); Tactical.update(); return navigator.travel(unit, 99, 99) }
        local from = tile(4, 0).Pos, other = spawnActor(0, 0)
        findPathTo(8, -2)
        events.clear()
        assert(after(0))
        assertEqual(takeEvents(), "onMovementStep onMovementStep onMovementStep onMovementStep onMovementStart onDiscovered")
        assert(navigator.IsTravelling && navigator.isTravelling(other) && navigator.HasValidPath)
        assert(!findPathTo(4, 1) && !navigator.teleport(other, tile(1, 1), null, null, true))

        assert(after(75) && !tile(4, 0).IsEmpty)
        assertNear(unit.getRelativePos(), 0, 20)
        assert(after(76) && tile(4, 0).IsEmpty)
        assertNear(unit.getPos(), from.X, from.Y + 40)
        assert(after(419))
        assertNear(unit.getPos(), from.X + 240, from.Y + 45 + 45)
    )");
    // The entity already belongs to the target tile while it is in the air, but to the effects
    // layer until it lands.
    const game::tactical::Entity& unit = entityAt({8, -2});
    EXPECT_EQ(unit.getLayer(), &map->getEffectsLayer());
    runScript(R"(
        assert(after(420))
        assertNear(unit.getRelativePos(), 0, 50)
        assert(after(125))
        assertNear(unit.getRelativePos(), 0, 25)
        assertEqual(takeEvents(), "")
        assert(!after(126))
        assertEqual(takeEvents(), "onMovementFinish")
        assertAt(unit, 8, -2)
        assertIdle()
    )");
    EXPECT_EQ(unit.getLayer(), &map->getActorLayer());
}

TEST_F(Travel, FadesIntoTheFogAndIsWholeAgainOnLanding)
{
    // Only the start is in sight. The 151 ms end the lift, and 538 ms into the flight the body is
    // 2 ms short of being invisible.
    runScript(R"(
        tile(4, 0).addVisibilityForFaction(1)
        findPathTo(4, 3)
        navigator.travel(unit, 99, 99); wait(151); navigator.travel(unit, 99, 99); wait(538)
    )");
    const scene::Sprite& body = *entityAt({4, 3}).getSprite("body");
    EXPECT_TRUE(body.isFading());
    world.frame(std::chrono::milliseconds(2));
    EXPECT_EQ(body.getAlpha(), 0);
    runScript("walk()");
    EXPECT_EQ(body.getAlpha(), 255);
}

TEST_F(Travel, AndJumpsGiveWayToWhoeverTakesTheTargetDuringTheLift)
{
    // The target is free when the move starts and is checked again after the lift. The walk then
    // falls back to row 2, the last free tile. Both jumps to (6, 0) are accepted, but the one that
    // began first takes the tile and the other unit stays where it was.
    runScript(R"(
        setUp(true)
        findPathTo(4, 3)
        navigator.travel(unit, 99, 99)
        local other = spawnActor(4, 3)
        walk()
        assertAt(unit, 4, 2)

        assert(navigator.teleport(other, tile(6, 0), null, null, true) && navigator.teleport(unit, tile(6, 0), null, null, true))
        settle()
        assertAt(other, 6, 0)
        assertAt(unit, 4, 2)
    )");
}

TEST_F(Travel, AndJumpsEndInEveryPhaseWhenTheyLoseAnything)
{
    const char* starts[] = {
        "findPathTo(4, 3); advance <- @() navigator.travel(unit, 99, 99)",
        "navigator.teleport(unit, tile(4, 3), null, null, true); advance <- @() navigator.update()"};
    // The last entry restores the size of the grid, but the tiles outside the 2 by 2 corner are
    // new ones, so finding a tile at the old coordinates is not enough.
    const char* losses[] = {"unit.die()", "Tactical.clearScene()", "Tactical.resizeScene(12, 4)",
                            "Tactical.resizeScene(2, 2); Tactical.resizeScene(12, 12)"};
    for (const char* start : starts) {
        for (const char* loss : losses) {
            // Each wait of 1000 ms outlasts a phase, so 1, 2 and 3 frames bring the loss during
            // lift, flight and landing.
            for (const int frames : {1, 2, 3}) {
                SCOPED_TRACE(tools::concat(start, ", then ", loss, " after ", frames, " frames"));
                runScript(tools::concat("setUp(true); ", start, "\nfor (local i = 0; i < ", frames,
                                        "; ++i) { advance(); wait(1000) }\n assert(navigator.IsTravelling)\n", loss, R"(
                    assert(!advance() && !navigator.isTravelling(unit))
                    assertIdle()
                    assertEqual(events.find("onMovementFinish"), null)
                    if (events.find("onFinish") == null)
                        assertAt(unit, 4, 0)
                )"));
            }
        }
    }
}

TEST_F(Travel, PutsDownAnEntityThatItLetsGoOfInTheAir)
{
    // After 200 ms the lift is over and the unit is in flight. Both deeds must set it down on the
    // target at once, without a further call.
    for (const char* deed : {"navigator.clearPath()", "navigator.travel(spawnActor(0, 0), 99, 99)"}) {
        runScript(tools::concat("setUp(true); findPathTo(4, 3); navigator.travel(unit, 99, 99); wait(200)\n"
                                "navigator.travel(unit, 99, 99); ",
                                deed, "; assertAt(unit, 4, 3)"));
        EXPECT_EQ(entityAt({4, 3}).getLayer(), &map->getActorLayer());
    }
}

TEST_F(Travel, AndJumpsSurviveWhateverACallbackDoes)
{
    constexpr const char* kWalk = "findPathTo(4, 4); walk()";
    constexpr const char* kJump =
        "navigator.teleport(unit, tile(4, 4), @(who, _) ::fire(who, \"onLanded\", []), 0, true)";
    // Pairs each callback with a move that makes it run. The step, zone and attack callbacks are
    // paired with walking alone.
    const std::pair<const char*, const char*> triggers[] = {{"onMovementStep", kWalk},
                                                            {"onMovementStart", kWalk},
                                                            {"onMovementInZoneOfControl", kWalk},
                                                            {"onAttackOfOpportunity", kWalk},
                                                            {"onMovementFinish", kWalk},
                                                            {"onDiscovered", kWalk},
                                                            {"onMovementStart", kJump},
                                                            {"onMovementFinish", kJump},
                                                            {"onDiscovered", kJump},
                                                            {"onLanded", kJump}};
    // A hook runs on the entity it belongs to, which for attacks is the guard, so die() and
    // ::unit.die() can hit different entities. The prefix :: reaches the root table from there.
    const char* deeds[] = {"die()",
                           "::unit.die()",
                           "::navigator.clearPath()",
                           "::findPathTo(8, 0)",
                           "::findPathTo(8, 0); ::walk()",
                           "::navigator.update(); ::navigator.travel(::unit, 99, 99)",
                           "::navigator.teleport(::unit, ::tile(8, 0), null, null, true)",
                           "::navigator.clearPath(); ::navigator.teleport(::unit, ::tile(8, 0), null, null, true)",
                           "::unit.setTile(::tile(8, 0))",
                           "::Tactical.clearScene()",
                           "::Tactical.resizeScene(5, 3)"};
    for (const auto& [callback, trigger] : triggers) {
        for (const char* deed : deeds) {
            for (const bool isSeen : {false, true}) {
                // An unseen unit is not discovered, so the callback would not run and hasRun would
                // stay false.
                if (!isSeen && callback == std::string_view("onDiscovered"))
                    continue;
                SCOPED_TRACE(tools::concat(trigger, " with ", callback, " doing ", deed, isSeen ? ", seen" : ""));
                // The raw string begins with the bracket that closes setUp(. hasRun lets the deed
                // happen once, as a deed that starts another move could otherwise call itself
                // again. The ID is taken beforehand because the unit may be gone afterwards, and
                // its position is checked only if the map still knows it.
                runScript(tools::concat("setUp(", isSeen ? "true" : "false", R"()
                    spawnGuard(5, 2); spawnGuard(3, 3)
                    unit.setDiscovered(false)
                    hooks.onMovementInZoneOfControl <- hooks.onAttackOfOpportunity <- @(...) true
                    local id = unit.getID(), hasRun = false
                    hooks.)",
                                        callback, " <- function(...) { if (!hasRun) { hasRun = true; ", deed,
                                        " } return true }\n", trigger, R"(
                    settle()
                    assert(hasRun && !navigator.IsTravelling)
                    if (Tactical.getEntityByID(id) == unit)
                        assertAt(unit, unit.getTile().X, unit.getTile().Y)
                )"));
                EXPECT_THAT(log.takeProblems(), testing::IsEmpty());
            }
        }
    }
}

TEST_F(Jumps, AreOverAtOnceInTheFogAndRunSideBySideInSight)
{
    // One visible end is enough for a jump to be animated: the unit's target and the other's
    // start. Unlike a walk, a jump occupies just its own entity, so the second one starts beside
    // it, while another jump of the same unit is refused. In the fog the events and the callback
    // come before teleport() returns. A jump requested from within the landing callback is refused
    // as well.
    runScript(R"(
        local other = spawnActor(0, 0), again = null
        local function landed(who, data) {
            ::events.append(data)
            again = ::navigator.teleport(who, ::tile(9, 0), null, null, false)
        }
        assert(!navigator.teleport(unit, tile(4, 0), null, null, true) && !navigator.teleport(unit, tile(0, 0), null, null, true))
        assertError(@() navigator.teleport(unit, tile(4, 1), 7, null, true), "function")
        events.clear()
        assert(navigator.teleport(unit, tile(4, 1), @(who, data) ::events.append(data), "there", true))
        assertEqual(takeEvents(), "onMovementStart onMovementFinish there")
        assertAt(unit, 4, 1)
        assertIdle()

        tile(4, 2).addVisibilityForFaction(1)
        tile(0, 0).addVisibilityForFaction(1)
        assert(navigator.teleport(unit, tile(4, 2), landed, "near", true) && !navigator.isTravelling(other))
        assert(!navigator.teleport(unit, tile(4, 3), landed, "twice", true))
        assert(navigator.teleport(other, tile(0, 9), landed, "far", true) && navigator.isTravelling(other))
        settle()
        assertEqual(takeEvents(), "onMovementStart onMovementStart onDiscovered onMovementFinish near onMovementFinish far")
        assertEqual(again, false)
        assertAt(unit, 4, 2)
        assertAt(other, 0, 9)
    )");
}

TEST_F(Jumps, FadeIntoTheFogOnlyWhenAsked)
{
    for (const bool fades : {true, false}) {
        runScript(tools::concat(
            "setUp(); tile(4, 0).addVisibilityForFaction(1); navigator.teleport(unit, tile(4, 9), null, null, ",
            fades ? "true" : "false", "); wait(151); navigator.update()"));
        // The update after 151 ms has started the flight, and 501 ms are enough for a full fade.
        // Without fading the body stays opaque, and after landing it is opaque in both cases.
        world.frame(std::chrono::milliseconds(501));
        const scene::Sprite& body = *entityAt({4, 9}).getSprite("body");
        EXPECT_EQ(body.getAlpha(), fades ? 0 : 255);
        runScript("settle()");
        EXPECT_EQ(body.getAlpha(), 255);
    }
}

} // namespace
} // namespace test
