#include "game/settings/Records.h"
#include "tests/game_tactical/support/TacticalTest.h"

namespace test {
namespace {

using namespace kro;
using Picture = TacticalTest;

constexpr std::string_view kHillyMap = R"(
    buildMap(12, 12)
    foreach (terrain in ["moss", "heath"]) {
        local edges = createTileTransition()
        for (local side = 0; side < 6; ++side)
            edges.setBrush(side, terrain + "_edge_" + side)
        Tactical.setTransitions(terrain + "_1", edges)
    }
    Tactical.queryTilesInRange(tile(0, 0), 99, false, [], function(ground, _) {
        local height = 3 - ground.getDistanceTo(7, 4)
        ground.Level = height > 0 ? height : 0
        ground.BlendPriority = height > 1 ? 2 : ground.getDistanceTo(3, 2) > 1 ? 1 : 0
        ground.setBrush(["water_1", "moss_1", "heath_1"][ground.BlendPriority])
        if ((ground.X + 2 * ground.Y) % 5 == 0)
            ground.spawnDetail(ground.BlendPriority == 0 ? "lilies" : "flowers")
    }, null)

    function dress(entity, brushes) {
        foreach (brush in brushes)
            entity.addSprite(brush).setBrush(brush)
        return entity
    }
    local tree = dress(spawnObstacle(4, 3), ["willow"])
    tree.setSpriteOcclusion("willow", 2, 1, 0)
    dress(spawnObstacle(8, 0), ["menhir"])
    dress(spawnActor(7, 4), ["golem_base", "brute", "brute_runes"])
    dress(spawnActor(9, 1), ["golem_base", "hurler"]).setVisibleInFogOfWar(false)
    local hero = dress(spawnActor(4, 4), ["bearer_base", "warden", "warden_halo"])
    hero.setPreventOcclusion(true)
    hero.createOverlay()
    hero.setOverlayValues(1.5, 0.5, 0.25)
    hero.setOverlayIcons(["icon_high_ground", "icon_hidden"])
    tile(5, 2).IsContainingItems = true

    // What a scout saw earlier lies in the fog now.
    hero.updateVisibility(tile(7, 4), 2, 1)
    Tactical.clearVisibility()
    hero.updateVisibility(hero.getTile(), 3, 1)
)";

int getColourfulness(color pixel)
{
    return std::max({pixel.r, pixel.g, pixel.b}) - std::min({pixel.r, pixel.g, pixel.b});
}

TEST_F(Picture, OfAHillyMapInTheFogIsRightFromBothSides)
{
    game::settings::tempGameplay.showOverlayStats = true;
    runScript(kHillyMap);
    runScript(R"(tile(4, 4).getEntity().addSprite("mark").setBrush("blue"))");

    for (const char* side : {"tactical_map", "tactical_map_flipped"}) {
        SCOPED_TRACE(side);
        const render::Image picture = world.frame();
        const auto at = [&](vec2i coords) {
            const vec2i pixel = map->getCamera().worldToScreen(map->tileToWorld(coords));
            EXPECT_EQ(map->screenToTile(pixel.x, pixel.y), coords);
            return picture.at(pixel.x, pixel.y);
        };
        // The hero is two levels below the camera's, and from one side shows through the tree.
        const auto isHero = [](int tolerance) { return isColor({0, 0, 204}, tolerance); };
        EXPECT_THAT(at({4, 4}), isHero(80));
        EXPECT_EQ(testing::Value(at({4, 4}), isHero(2)), map->getCamera().isFlipped());
        EXPECT_GT(getColourfulness(at({4, 6})), 2 * getColourfulness(at({9, -1})));
        EXPECT_THAT(at({9, -3}), isColor(kClear));

        runScript(R"(tile(4, 4).getEntity().getSprite("mark").Visible = false)");
        saveScreenshot(world.frame(), side);
        runScript(R"(tile(4, 4).getEntity().getSprite("mark").Visible = true; camera.IsFlipped = true)");
    }
}

} // namespace
} // namespace test
