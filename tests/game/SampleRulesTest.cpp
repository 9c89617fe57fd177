// The sample's rules, played in this process through the skirmish's own functions: the hints that a player reads
// and what a click then does.

#include "tests/game/support/Game.h"

#include <gmock/gmock.h>

namespace {

using namespace std::chrono_literals;
using test::evaluate;
using test::runScript;
using testing::MatchesRegex;

/// A skirmish at Heron Mere, as a player comes to it: its map and starting places are always the same.
struct SampleRulesTest : testing::Test, test::Game {
    // Goes the player's way from the title over the world to the first beacon and waits for the
    // first turn, so every test starts with the bearers to move. The script helpers come last,
    // because they look up the skirmish and its units, which must exist by then.
    SampleRulesTest() : Game(test::Content::Sample)
    {
        start();
        runScript(R"(RootState.get("title").play())");
        runScript(R"(RootState.get("world").goToBeacon(0))");
        EXPECT_TRUE(runUntil([this] { return getLog().take("Round 1: Your turn.") == 1; }));
        // These helpers live in the root table, so later scripts of a test can use them. setLucky
        // replaces Math.rand for the whole script: a roll from 1 to 100 gives 1 when lucky and 100
        // when not. place has to lift the zone of control from the old tile before the unit moves
        // and lay it on the new one afterwards, or paths and hints would reckon with a unit that
        // is no longer there.
        runScript(R"(
            ::skirmish <- RootState.get("skirmish")
            ::piece <- @(name) Battle.Units.filter(@(_, unit) unit.m.Name == name)[0]
            ::brute <- piece("Brute") // awake to the player's eyes from the start
            ::hurler <- piece("Hurler") // hidden at first
            // Blows land, or they miss, whatever the odds.
            ::setLucky <- function(isLucky) { Math.rand = isLucky ? @(low = 0, high = 0) low : @(low = 0, high = 0) high }

            ::place <- function(unit, tile) {
                unit.getTile().removeZoneOfControl(unit.m.Faction)
                unit.setTile(tile)
                tile.addZoneOfControl(unit.m.Faction)
                Battle.updateSight()
            }
            // A neighbour of the tile that one can stand on, and one step from it.
            ::isStandable <- @(next, tile) next.IsEmpty && next.Type == Ground.Firm && Math.abs(next.Level - tile.Level) <= 1
            ::findStandable <- @(tile) Land.getNeighbours(tile).filter(@(_, next) isStandable(next, tile))
            ::hint <- @(tile) skirmish.m.Planner.preview(tile)
        )");
    }

    /// Runs frames until the skirmish takes orders again.
    void waitForOrders()
    {
        // An order plays out over many frames, so results are checked only after this.
        ASSERT_TRUE(runUntil([] { return evaluate<bool>("skirmish.isWaitingForOrders()"); }));
    }
};

// The goal is two tiles from the Brute and the start is one, so the step leaves its reach and
// invites a blow. The same click is made twice, first with a blow that lands and then with one
// that misses.
TEST_F(SampleRulesTest, AMoveThatABlowCallsOffCostsNothing)
{
    // The Warden beside the Brute, about to step away from it.
    runScript(R"(
        ::warden <- piece("Warden")
        ::start <- findStandable(brute.getTile())[0]
        ::goal <- findStandable(start).filter(@(_, next) next.getDistanceTo(brute.getTile()) == 2)[0]
        place(warden, start)
        skirmish.select(warden)
    )");
    // Read before the click, as the price is needed once the step has been made.
    const std::string priced = evaluate<std::string>("hint(goal).Text");
    ASSERT_THAT(priced, MatchesRegex("[0-9]+ actions.* · leaving invites a blow"));

    runScript("setLucky(true); skirmish.onTileClicked(goal)");
    waitForOrders();
    EXPECT_TRUE(evaluate<bool>("warden.getTile().isSameTileAs(start)"));
    // Actions, stamina and health, in this order. The first two show that nothing was paid for the
    // step; the third is read after the blow has landed.
    EXPECT_EQ(evaluate<std::string>(R"(warden.m.Actions + " " + warden.m.Stamina + " " + warden.m.Health)"), "8 10 14");
    EXPECT_EQ(getLog().take("Warden is held back."), 1);

    // Unhurt, the same step costs what the hint said.
    runScript("setLucky(false); skirmish.onTileClicked(goal)");
    waitForOrders();
    EXPECT_TRUE(evaluate<bool>("warden.getTile().isSameTileAs(goal)"));
    // std::stoi takes the digits at the start of the hint and stops at the space: a hint of "2
    // actions" would leave 8 - 2 = 6.
    EXPECT_EQ(evaluate<int>("warden.m.Actions"), 8 - std::stoi(priced));
    // The first take removed the earlier line, so one found now would come from the second step.
    EXPECT_EQ(getLog().take("Warden is held back."), 0);
    getLog().take("Brute");
}

TEST_F(SampleRulesTest, AStepOntoAnUnseenGolemIsRefusedAndSaysSo)
{
    // The order matters: place() calls Battle.updateSight(), which could uncover the Hurler from
    // the next tile, so the visibility is cleared after it.
    runScript(R"(
        ::warden <- piece("Warden")
        ::hurlerTile <- hurler.getTile()
        ::post <- findStandable(hurlerTile)[0]
        place(warden, post)
        skirmish.select(warden)
        Tactical.clearVisibility() // as if the reeds hid it still
    )");
    // Holds the test to its premise; a golem in sight would be a target, not a surprise.
    ASSERT_TRUE(evaluate<bool>("hurler.isHiddenToPlayer()"));
    // The hint prices the tile like free ground and so gives nothing away.
    ASSERT_THAT(evaluate<std::string>("hint(hurlerTile).Text"), MatchesRegex("[0-9]+ actions.*"));

    // The planner's plan() knows what its preview() kept quiet about: the refusal shows up only
    // when the order is given.
    EXPECT_EQ(evaluate<std::string>("skirmish.m.Planner.plan(hurlerTile).Refusal"), "The way is blocked");
    runScript("skirmish.onTileClicked(hurlerTile)");
    waitForOrders();
    // Still on its post with all 8 actions: the refused order was free.
    EXPECT_TRUE(evaluate<bool>("warden.getTile().isSameTileAs(post) && warden.m.Actions == 8"));
    EXPECT_EQ(getLog().take("Warden: The way is blocked"), 1);
}

// The expected price is worked out from the rules' own tables: the costs of the two tiles entered,
// not of the one left, plus ClimbCost for each level up or down. With levels 0, 1 and 1, climbs is
// 1 + 0 = 1.
TEST_F(SampleRulesTest, AWalkLeadsAcrossAFriend)
{
    // The tile straight on beyond the Lamplighter, seen from the Slinger: the two steps there lead across her.
    runScript(R"(
        ::slinger <- piece("Slinger")
        ::start <- slinger.getTile()
        ::friend <- piece("Lamplighter").getTile()
        ::goal <- friend.getNextTile(start.getDirectionTo(friend))
        ::climbs <- Math.abs(friend.Level - start.Level) + Math.abs(goal.Level - friend.Level)
        ::twoSteps <- Ground.ActionCosts[friend.Type] + Ground.ActionCosts[goal.Type] + climbs * Ground.ClimbCost
        skirmish.select(slinger)
    )");
    // The test means something only if she stands next to the Slinger and the tile beyond her can
    // be entered from hers.
    ASSERT_TRUE(evaluate<bool>("start.getDistanceTo(friend) == 1 && isStandable(goal, friend)"));
    // MatchesRegex compares the whole text, so if twoSteps is 4, a hint of "14 actions" does not
    // pass.
    ASSERT_THAT(evaluate<std::string>("hint(goal).Text"),
                MatchesRegex(evaluate<std::string>("twoSteps") + " actions.*"));

    runScript("skirmish.onTileClicked(goal)");
    waitForOrders();
    // What was paid must equal what was announced, and the walk must end beyond her, not on her
    // tile.
    EXPECT_TRUE(evaluate<bool>("slinger.getTile().isSameTileAs(goal) && slinger.m.Actions == 8 - twoSteps"));
    EXPECT_EQ(getLog().take("finds the way blocked"), 0);
    getLog().take("moves to");
}

// Collects the hints around the golem twice, with it and without it. If the two texts are equal,
// nothing a player can point at betrays it.
TEST_F(SampleRulesTest, AnUnseenGolemShowsInNoHint)
{
    ASSERT_TRUE(evaluate<bool>("hurler.isHiddenToPlayer()"));
    // Every hint near it, with it there and with it gone from the field.
    const std::string hints = R"(
        local hints = ""
        for (local x = hurlerTile.X - 3; x <= hurlerTile.X + 3; ++x)
            for (local y = hurlerTile.Y - 3; y <= hurlerTile.Y + 3; ++y)
                if (Tactical.isValidTile(x, y) && hurlerTile.getDistanceTo(x, y) <= 3) {
                    local shown = hint(Tactical.getTile(x, y))
                    hints += x + "," + y + ": " + shown.Title + " | " + shown.Text + "\n"
                }
        return hints
    )";
    // The tile is kept in a global, as both passes must centre on the same place and the golem is
    // elsewhere during the second.
    runScript("::hurlerTile <- hurler.getTile()");
    const std::string withIt = runScript(hints).as<std::string>();
    // Shows that the collected hints are real prices; two equally empty texts would match as well.
    EXPECT_THAT(evaluate<std::string>("hint(hurlerTile).Text"), MatchesRegex("[0-9]+ actions.*"));

    // The zone of control belongs to the tile and does not follow setTile, so it is lifted by hand
    // first. Left behind, it would still count in the second pass as if the golem stood there.
    runScript(R"(
        hurlerTile.removeZoneOfControl(hurler.m.Faction)
        hurler.setTile(Battle.Field.getAside())
    )");
    // Each line carries its coordinates, so a failure shows which tile gives the golem away.
    EXPECT_EQ(runScript(hints).as<std::string>(), withIt);
}

// pointAt returns two tiles for one pixel: what the state picks there, and the bare ground the map
// has there. Where they differ, the figure itself must have been hit.
TEST_F(SampleRulesTest, PointingAtAFigureMeansItsTile)
{
    // A point on a figure's head, and what the ground there is.
    runScript(R"(
        ::pointAt <- function(state, map, entity, height) {
            local place = entity.getPos()
            local pixel = map.getCamera().worldToScreen(createVec(place.X, place.Y + height))
            return { Picked = state.getTileAt(pixel.X, pixel.Y), Ground = map.getTile(map.screenToTile(pixel.X, pixel.Y)) }
        }
    )");
    // The first assert makes sure that a point 90 above the Brute's feet really lies over another
    // tile; otherwise the second would hold even without any picking of figures. From its
    // declaration on, the local brute hides the global one, hence ::brute.
    runScript(R"(
        local brute = pointAt(skirmish, Tactical, brute, 90)
        assert(!brute.Ground.isSameTileAs(::brute.getTile()))
        assert(brute.Picked.isSameTileAs(::brute.getTile()))

        local hurler = pointAt(skirmish, Tactical, hurler, 90) // unseen, so only the ground is there
        assert(hurler.Picked.isSameTileAs(hurler.Ground))
    )");
    // The same on the world map, with that map's state and camera and a higher point, since the
    // beacon's tower is taller.
    runScript(R"(
        local world = RootState.get("world")
        local beacon = world.m.Beacons[0]
        local tower = pointAt(world, Strategic, beacon, 130)
        assert(!tower.Ground.isSameTileAs(beacon.getTile()))
        assert(tower.Picked.isSameTileAs(beacon.getTile()))
    )");
}

TEST_F(SampleRulesTest, AFigureHasNoMarkerWhileAnyOfItShows)
{
    // The camera goes by the tile's centre, which a tall figure towers over.
    runScript(R"(
        ::markerOf <- function(unit) {
            foreach (overlay in Tactical.getCamera().queryEntityOverlays())
                if (overlay.id == unit.getID())
                    return overlay
            return null
        }
        // Puts the centre of the unit's tile that many pixels below the window.
        ::lookAbove <- function(unit, pixels) {
            local centre = Tactical.tileToWorld(unit.getTile().Coords)
            Tactical.getCamera().Zoom = 1.0
            Tactical.getCamera().setPos(centre.X, centre.Y + Settings.getVideoMode().Height / 2 + pixels)
        }
    )");
    // At zoom 1 a unit of the world is a pixel. In a window 1080 high the camera goes 540 + 20
    // above the tile's centre, which then lies 20 below the lower edge while the upper part of the
    // figure is still in view.
    runScript("lookAbove(brute, 20)");
    // The markers are looked at only after some frames have been drawn with the new camera
    // position.
    run(100ms);
    // markerOf gives null when the camera lists no overlay for the unit, so this means no marker
    // at all and not just a hidden one.
    EXPECT_TRUE(evaluate<bool>("markerOf(brute) == null"));

    // Far enough down that nothing of the figure reaches the window.
    runScript("lookAbove(brute, 300)");
    run(100ms);
    EXPECT_TRUE(evaluate<bool>("markerOf(brute).visible && markerOf(brute).isOffscreen"));

    // A bearer's lantern, held out at arm's length, still shows while the tile's centre is past the left edge.
    runScript(R"(
        ::warden <- piece("Warden")
        ::lookRightOf <- function(unit, pixels) {
            local centre = Tactical.tileToWorld(unit.getTile().Coords)
            Tactical.getCamera().Zoom = 1.0
            Tactical.getCamera().setPos(centre.X + Settings.getVideoMode().Width / 2 + pixels, centre.Y)
        }
    )");
    // The same sideways: the centre lies 46 pixels past the left edge, and only what the figure
    // holds out to the right is still inside.
    runScript("lookRightOf(warden, 46)");
    run(100ms);
    EXPECT_TRUE(evaluate<bool>("markerOf(warden) == null"));

    // The camera counts a centre on the very edge, or less than a pixel past it, as out of view too.
    for (const char* pixels : {"0", "0.5"}) {
        runScript(std::string("lookRightOf(warden, ") + pixels + ")");
        run(100ms);
        EXPECT_TRUE(evaluate<bool>("markerOf(warden) == null")) << pixels << " pixels past the edge";
    }

    // At this distance the lantern is out of view too, so the marker has to come back.
    runScript("lookRightOf(warden, 300)");
    run(100ms);
    EXPECT_TRUE(evaluate<bool>("markerOf(warden).visible && markerOf(warden).isOffscreen"));
}

// The oil lies on a neighbouring tile throughout, so lighting the tower is the only thing that
// changes between the two readings.
TEST_F(SampleRulesTest, TheLitTowerStaysSolid)
{
    // Healing oil behind the tower, where a golem fell, and the whole field in sight, as after a victory.
    runScript(R"(
        ::tower <- Battle.Field.m.Beacon
        tower.getTile().getNextTile(0).IsContainingItems = true
        Tactical.fillVisibility(Faction.Bearers, true)
        Tactical.getCamera().jumpTo(tower)
    )");
    run(100ms);
    // An ASSERT, because a tower that never became see-through would make the later check for 255
    // worthless.
    ASSERT_EQ(evaluate<int>(R"(tower.getSprite("body").Alpha)"), 92) << "The oil does not show through the tower.";
    runScript("tower.light()");
    // Leaves time for the sprite to fade back to full strength.
    run(1000ms);
    EXPECT_EQ(evaluate<int>(R"(tower.getSprite("body").Alpha)"), 255);
}

TEST_F(SampleRulesTest, HintsSayWhyNothingWouldHappen)
{
    // The direction from the post to the Brute, followed one tile further, leads to the tile
    // behind it. The filter accepts only a post for which that tile exists and is empty, as the
    // boulder has to fit there.
    runScript(R"(
        ::warden <- piece("Warden")
        ::lamplighter <- piece("Lamplighter")
        ::bruteTile <- brute.getTile()
        // Beside the Brute, with the tile behind it barred by a boulder.
        ::post <- findStandable(bruteTile).filter(function(_, tile) {
            local direction = tile.getDirectionTo(bruteTile)
            return bruteTile.hasNextTile(direction) && bruteTile.getNextTile(direction).IsEmpty
        })[0]
        ::behind <- bruteTile.getNextTile(post.getDirectionTo(bruteTile))
        behind.spawnObject("pieces/obstacle")
        behind.getEntity().become("boulder")
        place(warden, post)
        skirmish.select(warden)
    )");
    // Confirms that the boulder stands where the blow would drive the Brute.
    EXPECT_EQ(evaluate<std::string>("hint(behind).Title"), "Boulder");
    // The setup is a script run just before the hint is asked for, hovered an expression that
    // gives the tile, and text a pattern for the whole hint.
    struct Case {
        const char* setup;
        const char* hovered;
        const char* text;
    };
    // The cases build on each other, so their order counts. The second leaves the Warden 3
    // actions, the third puts back 8 but cuts stamina to 1, and the fourth restores that to 10. A
    // skill stays armed until armSkill(null), and whoever was selected last stays selected. A new
    // case belongs at the end, or must leave things as the next one expects them.
    const Case cases[] = {
        {"", "bruteTile", "Smite: [0-9]+% to deal 5–7, no room to drive back"},
        {"warden.m.Actions = 3", "bruteTile", "Too few actions left to attack"},
        {"warden.m.Actions = 8; warden.m.Stamina = 1", "bruteTile", "Too tired to attack this turn"},
        {"warden.m.Stamina = 10; skirmish.armSkill(0)", "Battle.Field.getBearerTile(1)",
         ".* Choose a target marked in red\\."},
        {"skirmish.armSkill(null); place(warden, Battle.Field.getBearerTile(0)); skirmish.armSkill(0)", "bruteTile",
         ".* No one in reach\\."},
        {"skirmish.armSkill(null); place(lamplighter, post); skirmish.select(lamplighter)", "bruteTile",
         "Out of reach from here"},
        {"::oil <- findStandable(post)[0]; oil.Items.push({ Healing = 3 }); oil.IsContainingItems = true", "oil",
         "[0-9]+ actions.* · wasted at full health"},
        {"place(warden, findStandable(post)[0]); warden.m.Health = 9; skirmish.armSkill(1)", "bruteTile",
         ".* Choose a bearer marked with a green cross\\."},
        {"skirmish.armSkill(null); lamplighter.m.Actions = 0", "findStandable(lamplighter.getTile())[0]",
         "No actions left this turn"},
        {"lamplighter.m.Actions = 8; place(warden, Battle.Field.getBearerTile(0)); skirmish.select(warden)",
         "bruteTile", "Walk up: [0-9]+ actions.*"},
    };
    // The first setup is empty: it uses the scene as it was laid out above.
    for (const Case& entry : cases) {
        runScript(entry.setup);
        EXPECT_THAT(evaluate<std::string>(std::string("hint(") + entry.hovered + ").Text"), MatchesRegex(entry.text))
            << entry.setup;
    }

    // A blow with no room behind leaves the foe where it stood, and says so.
    runScript(R"(skirmish.armSkill(null); place(lamplighter, Battle.Field.getBearerTile(2)); place(warden, post)
                 skirmish.select(warden); setLucky(true); skirmish.onTileClicked(bruteTile))");
    waitForOrders();
    // The blow took health but did not move the Brute, as the boulder is still behind it.
    EXPECT_TRUE(evaluate<bool>("brute.getTile().isSameTileAs(bruteTile) && brute.m.Health == 8"));
    EXPECT_EQ(getLog().take("Brute stands fast."), 1);
}

// Replaces the Brute's walk with one that kills it. The yield makes the function a generator, so
// suffer() runs only when the golems' turn resumes it, in the middle of that turn and not when
// walk is called.
TEST_F(SampleRulesTest, TheGolemsTurnSurvivesAGolemThatFallsAndARetreat)
{
    // The Brute, awake and in sight, falls to a blow as it sets out.
    runScript(R"(
        brute.m.IsAwake = true
        brute.walk = function() {
            suffer(99, piece("Warden"))
            yield 0
        }
        skirmish.endTurn()
    )");
    // Without this fall the wait for the next round would prove nothing.
    ASSERT_TRUE(runUntil([this] { return getLog().take("Brute falls.") == 1; }));
    // What other golems do, and the next round.
    EXPECT_TRUE(runUntil([this] { return getLog().take("Round 2: Your turn.") == 1; }));
    // The golems' moves are not fixed here, so their lines are taken out of the log without being
    // counted.
    getLog().take("moves to");
    getLog().take("Hurler");

    // The bearers leave while a golem is about to act.
    runScript(R"(
        ::hurler.m.IsAwake = true
        Tactical.fillVisibility(Faction.Bearers, true)
        skirmish.endTurn()
    )");
    // Lets the golems' turn get under way, so that the retreat interrupts it.
    run(1000ms);
    getLog().take("Showing WorldScreen."); // when the party set out
    runScript(R"(skirmish.returnToWorld())");
    EXPECT_TRUE(runUntil([this] { return getLog().take("Showing WorldScreen.") == 1; }));
    // Plenty of frames after the retreat, so that a step of the abandoned turn that was still
    // pending would run now and show itself.
    run(3000ms);
    getLog().take("moves to");
    getLog().take("Hurler");
}

// Compares the field before and after a search that breaks off with an error: the golem's place
// and the zones of control around it must be the same.
TEST_F(SampleRulesTest, APathSearchThatFailsLeavesTheUnseenGolemsInPlace)
{
    ASSERT_TRUE(evaluate<bool>("hurler.isHiddenToPlayer()"));
    // zones writes the count on the golem's tile and then those of its neighbours, such as "1: 1 1
    // 0". The text is stored before the search, as there is nothing to compare with afterwards.
    runScript(R"(
        ::hurlerTile <- hurler.getTile()
        ::zones <- function() {
            local counts = hurlerTile.getZoneOfControlCount(Faction.Golems) + ":"
            foreach (tile in Land.getNeighbours(hurlerTile))
                counts += " " + tile.getZoneOfControlCount(Faction.Golems)
            return counts
        }
        ::before <- zones()
        ::warden <- piece("Warden")
    )");
    // The script returns false only from its catch, so this makes sure that the search for a null
    // goal did fail. Had it come back normally, the checks below would test another case.
    EXPECT_FALSE(runScript(R"(
        try {
            warden.findPath(null, 0)
        } catch (error) {
            return false
        }
        return true
    )")
                     .as<bool>());
    // Checked from both sides, as the unit knows its tile and the tile its unit, and one could be
    // restored without the other.
    EXPECT_TRUE(evaluate<bool>("hurler.getTile().isSameTileAs(hurlerTile) && hurlerTile.getEntity() == hurler"));
    // A zone not put back, or put back twice, would change one of the counts.
    EXPECT_EQ(evaluate<std::string>("zones()"), evaluate<std::string>("before"));
}

} // namespace
