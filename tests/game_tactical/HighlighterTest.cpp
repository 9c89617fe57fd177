/*
 * Drives the script-facing highlighter on a small map and reads the outcome back from tile
 * highlights, the effects layer or rendered pixels. The fixture publishes the highlighter and a
 * skill builder as script globals; the tests arrange units in script, call the highlighter and
 * mostly compare one column of tiles digit by digit. Tests that highlight a skill's range refresh
 * the unit's visibility first. Icons differ from highlights in that they are entities which fade
 * over time, so their test advances the clock frame by frame.
 */
#include "tests/game_tactical/support/NavigationTest.h"

namespace test {
namespace {

using namespace kro;

class Highlights : public NavigationTest {
protected:
    Highlights()
    {
        // The verifier passes only if it is called with the unit's own tile first, the skill as
        // its environment and an occupied target. A wrong call therefore changes a digit in the
        // column: a reached tile that passes reads 3, one that fails reads 2.
        runScript(R"(
            highlighter <- Tactical.getHighlighter()
            function makeSkill(min, max, isRanged) {
                return {m = {MinRange = min, MaxRange = max, IsRanged = isRanged},
                        onVerifyTarget = @(from, to) from.isSameTileAs(::unit.getTile()) && "m" in this && !to.IsEmpty}
            }
        )");
    }

    /// The highlights' numbers, from the unit's tile upwards.
    std::string showColumn()
    {
        std::string text;
        for (std::int32_t y = 0; y < 10; ++y)
            text += std::to_string(static_cast<int>(map->getTile({4, y}).getDrawable().highlight));
        return text;
    }

    std::size_t countIcons()
    {
        scene::entity::EntityList icons;
        map->getEffectsLayer().collect(icons);
        return icons.size();
    }
};

TEST_F(Highlights, ShowTheZonesOfHostileUnitsInSight)
{
    // The guard at (5, 1) touches (4, 1) and (4, 2), hence the two ones. The guard at (5, 4)
    // stands two levels up, so (4, 4) and (4, 5) stay unmarked. Neither a list naming faction 2
    // nor null marks a tile.
    runScript(R"(
        setUp(true)
        spawnGuard(5, 1)
        spawnGuard(5, 4).getTile().Level = 2
        spawnActor(5, 7).getTile().addZoneOfControl(2)
        highlighter.highlightZoneOfControl([2])
        highlighter.highlightZoneOfControl(null)
    )");
    EXPECT_EQ(showColumn(), "0000000000");
    runScript("highlighter.highlightZoneOfControl([1])");
    EXPECT_EQ(showColumn(), "0110000000");
    // Now the tile to mark is in sight but the guard's own tile is not, and that must be enough to
    // hide the zone.
    runScript(R"(
        highlighter.clearHighlights()
        Tactical.clearVisibility()
        tile(4, 1).addVisibilityForFaction(1)
        highlighter.highlightZoneOfControl([1])
    )");
    EXPECT_EQ(showColumn(), "0000000000");
}

TEST_F(Highlights, ShowWhatASkillReaches)
{
    // The fourth case shows the reach of height: from level 2 a range of 5 extends to 7 over level
    // 0 ground, but (4, 6) is itself on level 2, gets no bonus and falls out at distance 6. The
    // fifth takes the largest 32-bit range, and the last a skill without any range fields.
    const std::pair<const char*, const char*> cases[] = {
        {"skill = makeSkill(0, 1, false)", "0200000000"},
        {"skill = makeSkill(2, 4, false); spawnActor(4, 3); spawnObstacle(4, 4)", "0023000000"},
        {"skill = makeSkill(1, 1, true); tile(4, 0).Level = 2", "0000000000"},
        {"skill = makeSkill(1, 5, true); tile(4, 0).Level = 2; tile(4, 6).Level = 2", "0222220200"},
        {"skill = makeSkill(1, 0x7fffffff, true); tile(4, 3).IsHidingEntity = true", "0220222222"},
        {"skill = {m = {}}", "0000000000"},
    };
    for (const auto& [situation, expected] : cases) {
        runScript(tools::concat(
            "setUp(); local skill; ", situation,
            "\nunit.updateVisibility(unit.getTile(), 12, 1); highlighter.highlightRangeOfSkill(skill, unit)"));
        EXPECT_EQ(showColumn(), expected) << situation;
    }
}

TEST_F(Highlights, SurviveWhateverTheSkillDoes)
{
    for (const char* deed : {"::unit.die()", "::Tactical.clearScene()", "::Tactical.resizeScene(5, 3)", "::setUp()",
                             "::highlighter.clear()", "::findPathTo(4, 4); ::navigator.clearPath()",
                             "::navigator.teleport(::unit, to, null, null, true)"}) {
        // The deed runs inside the highlighter's own loop, with units, tiles or the path vanishing
        // under it. The function returns nothing, so no target passes.
        runScript(tools::concat(R"(
            setUp()
            unit.updateVisibility(unit.getTile(), 12, 1)
            local skill = makeSkill(1, 3, false)
            skill.onVerifyTarget = function(from, to) { )",
                                deed, R"( }
            highlighter.highlightRangeOfSkill(skill, unit)
            highlighter.clear()
        )"));
        // Where the deed removed the map there may be no tiles to visit; such a case only has to
        // survive.
        map->forEachTile([&](const game::tactical::Tile& tile) {
            EXPECT_EQ(tile.getDrawable().highlight, scene::layer::TileHighlight::None) << deed;
        });
    }
}

TEST_F(Highlights, IconsStayUntilTheyAreClearedAndThenRemoveThemselves)
{
    lookAt({8, 0});
    runScript(R"(
        local here = tile(8, 0)
        highlighter.addOverlayIcon("green", here, here.Pos.X, here.Pos.Y)
        highlighter.addOverlayIcon("green", here, 5000, 1500)
        highlighter.addOverlayIcon("nothing", here, 0, 0)
        assertError(@() highlighter.addOverlayIcon("green", 1, 0, 0), "the object is not a class instance")
    )");
    EXPECT_EQ(log.take("nothing"), 1U);
    // Each call advances the clock before it reads, so the order of the checks matters. An icon is
    // half visible after 50 ms, which makes the fade 100 ms long.
    const auto greenAfter = [&](int ms) { return pixelAt(world.frame(std::chrono::milliseconds(ms)), 0, 0).g; };
    EXPECT_NEAR(greenAfter(50), 128, 8);
    EXPECT_EQ(greenAfter(5000), 255);
    // The icon with the unknown brush counts too; the refused call adds none.
    EXPECT_EQ(countIcons(), 3U);

    runScript("highlighter.clear()");
    EXPECT_NEAR(greenAfter(50), 128, 8);
    // 50 and 51 ms add up to 101, just past the fade's end, and the icons must then have left the
    // layer unasked.
    EXPECT_EQ(greenAfter(51), 0);
    EXPECT_EQ(countIcons(), 0U);
}

TEST_F(Highlights, AndFootprintsShowOnTheMap)
{
    runScript(R"(
        unit.getSprite("body").setBrush("warden")
        foreach (spot in [[6, -1], [6, 0], [7, -1], [7, 0]])
            tile(spot[0], spot[1]).Level = 1
        foreach (spot in [[3, 2], [7, 2]])
            spawnGuard(spot[0], spot[1]).addSprite("body").setBrush("brute")
        unit.updateVisibility(unit.getTile(), 12, 1)
    )");
    lookAt({5, 1});
    // Taken before anything is marked and with the camera already in place, so that later
    // differences come from the marks alone.
    const render::Image plain = world.frame();

    runScript(R"(
        findPathTo(8, -1)
        navigator.buildVisualisation(unit, settings, 4, 0)
        highlighter.highlightZoneOfControl([0])
        highlighter.highlightRangeOfSkill(makeSkill(2, 2, false), unit)
        highlighter.addOverlayIcon("pointer", tile(7, 2), tile(7, 2).Pos.X, tile(7, 2).Pos.Y + 148)
    )");
    const render::Image marked = world.frame(std::chrono::milliseconds(200));
    saveScreenshot(marked, "tactical_paths");

    // Compares a box of 50 by 30 pixels around the tile's centre; one differing pixel is enough.
    const auto isChanged = [&](vec2i coords) {
        const vec2i centre = map->getCamera().worldToScreen(map->tileToWorld(coords));
        for (int x = centre.x - 25; x < centre.x + 25; ++x) {
            for (int y = centre.y - 15; y < centre.y + 15; ++y) {
                if (plain.at(x, y) != marked.at(x, y))
                    return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(isChanged({8, -1})) << "a footprint";
    EXPECT_TRUE(isChanged({6, 2})) << "a zone of control";
    EXPECT_TRUE(isChanged({4, -2})) << "the range";
    EXPECT_FALSE(isChanged({5, 3}));
}

} // namespace
} // namespace test
