/*
 * Renders whole tactical maps and judges the finished pixels, not just the state behind them.
 * Scripts kept in string constants build the maps, and a test runs its script before it asks for
 * frames. The hilly map is sampled tile by tile from both camera sides, while the storm is
 * compared with frames in which one kind of effect is hidden. Both tests also save screenshots.
 */
#include "engine/scene/entity/ParticleEmitter.h"
#include "game/settings/Records.h"
#include "game/tactical/effects/ProjectileSprite.h"
#include "tests/game_tactical/support/TacticalTest.h"

#include <numeric>

namespace test {
namespace {

using namespace kro;
using Picture = TacticalTest;

// Heights fall away from tile (7, 4): it gets level 3, its neighbours 2, and tiles three or more
// steps off 0. Blend priority picks the ground brush, so levels above 1 are heath, the tiles
// within one step of (3, 2) are water and the rest is moss.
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

// The spread between the strongest and weakest channel: a grey pixel gives 0, and {200, 120, 100}
// gives 100. The result is an int, so doubling it cannot wrap at 255.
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
            // The tile's position passes through the camera, so the same coordinates find the
            // right pixel after a flip. The check below proves that the pixel belongs to that tile
            // and is not covered by higher ground.
            const vec2i pixel = map->getCamera().worldToScreen(map->tileToWorld(coords));
            EXPECT_EQ(map->screenToTile(pixel.x, pixel.y), coords);
            return picture.at(pixel.x, pixel.y);
        };
        // The hero is two levels below the camera's, and from one side shows through the tree.
        const auto isHero = [](int tolerance) { return isColor({0, 0, 204}, tolerance); };
        EXPECT_THAT(at({4, 4}), isHero(80));
        // The exact blue may appear from the flipped side alone. From the other side it passes the
        // tolerance of 80 but must fail that of 2, which shows that something is blended over it.
        EXPECT_EQ(testing::Value(at({4, 4}), isHero(2)), map->getCamera().isFlipped());
        // Tile (4, 6) is two steps from the hero and inside the last look, whose range is 3. Tile
        // (9, -1) is five steps away, so it must come out with less than half the colour.
        EXPECT_GT(getColourfulness(at({4, 6})), 2 * getColourfulness(at({9, -1})));
        // Seven steps from both places the hero looked from, this tile was never discovered and
        // nothing may be drawn there.
        EXPECT_THAT(at({9, -3}), isColor(kClear));

        // The mark exists for the colour checks, so it is hidden while the screenshot is taken and
        // shown again for the next pass.
        runScript(R"(tile(4, 4).getEntity().getSprite("mark").Visible = false)");
        saveScreenshot(world.frame(), side);
        // The flip comes after the first pass has finished its checks; the second pass relies on
        // it.
        runScript(R"(tile(4, 4).getEntity().getSprite("mark").Visible = true; camera.IsFlipped = true)");
    }
}

// Minimum and maximum are equal for the cloud count, the drop count and their like, so chance
// cannot thin out an effect until the pixel threshold is missed.
constexpr std::string_view kStormyMap = R"(
    Tactical.fillVisibility(1, true)
    local weather = Tactical.getWeather()
    local clouds = weather.createCloudSettings()
    // Mist that lies anywhere on the map, so that some is always in view.
    clouds.Type = CloudType.StaticFog
    clouds.MinClouds = clouds.MaxClouds = 5
    clouds.MinAlpha = clouds.MaxAlpha = 0.6
    weather.buildCloudCover(clouds)
    local rain = weather.createRainSettings()
    rain.MinDrops = rain.MaxDrops = 120
    rain.NumSplats = 40
    rain.MinVelocity = rain.MaxVelocity = 900
    weather.buildRain(rain)

    local sparks = { LifeTimeMin = 3, LifeTimeMax = 3, ScaleMin = 0.5, ScaleMax = 0.8,
        DirectionMin = createVec(-300, 200), DirectionMax = createVec(300, 500), VelocityMin = 1, VelocityMax = 1 }
    Tactical.spawnParticleEffect(["spark", "chip"], tile(5, 1), 0, 40, 40, 100, [sparks])
    Tactical.spawnProjectileEffect("rock", tile(2, 4), tile(10, -1), 1)
)";

// Counts pixels that differ at all, however slightly. The second image must have at least as many
// pixels as the first, because its end is not checked.
std::size_t countDifferences(const render::Image& a, const render::Image& b)
{
    const auto differs = [](color x, color y) -> std::size_t { return x != y ? 1 : 0; };
    return std::transform_reduce(a.getPixels().begin(), a.getPixels().end(), b.getPixels().begin(), std::size_t{0},
                                 std::plus<>(), differs);
}

// The pointer form of dynamic_cast yields null for another type instead of throwing, and it also
// accepts classes derived from Effect.
template <class Effect>
bool isEffect(const scene::entity::IEntity& entity)
{
    return dynamic_cast<const Effect*>(&entity) != nullptr;
}

TEST_F(Picture, OfAStormShowsAProjectileParticlesCloudsAndRain)
{
    runScript(kStormyMap);
    // Eight steps of 40 ms, 320 ms in all, let the effects get under way before the picture is
    // taken.
    for (int frame = 0; frame < 8; ++frame) {
        world.frame(std::chrono::milliseconds(40));
        map->update();
    }
    // No time passes in this frame or in the ones compared with it, so a difference comes from the
    // hidden effect and not from movement.
    const render::Image storm = world.frame(std::chrono::milliseconds(0));
    saveScreenshot(storm, "tactical_storm");

    scene::entity::EntityList effects;
    map->getEffectsLayer().collect(effects);
    using IsKind = bool (*)(const scene::entity::IEntity&);
    const std::pair<const char*, IsKind> kinds[] = {{"projectile", &isEffect<game::tactical::ProjectileSprite>},
                                                    {"particles", &isEffect<scene::entity::ParticleEmitter>},
                                                    {"clouds", &isEffect<game::tactical::CloudSprite>},
                                                    {"rain", [](const scene::entity::IEntity& entity) {
                                                         // Rain is made up of two entity types, and both must
                                                         // be hidden together to count as one kind.
                                                         return isEffect<game::tactical::RainSprite>(entity) ||
                                                                isEffect<game::tactical::MirrorPlane>(entity);
                                                     }}};
    // Each kind shows: hidden, it takes a good many pixels of the picture with it.
    for (const auto& [name, isKind] : kinds) {
        SCOPED_TRACE(name);
        const auto show = [&](bool isShown) {
            for (const auto& entity : effects) {
                if (isKind(*entity))
                    entity->setFlag(scene::entity::EntityFlag::Rendered, isShown);
            }
        };
        show(false);
        // If no entity of this kind existed, nothing would be hidden, the count would be 0 and the
        // test would fail.
        EXPECT_GT(countDifferences(storm, world.frame(std::chrono::milliseconds(0))), 1000u);
        // Shown again before the next kind is hidden, since every comparison is made against the
        // full storm.
        show(true);
    }
}

} // namespace
} // namespace test
