/*
 * Spawns tactical effects and weather by script and checks them as they age on the virtual clock,
 * partly in drawn pictures and partly on the effect objects themselves. Effects live in the map's
 * effects layer and leave it when they are over, so an empty collect() is the sign that all have
 * ended. lookAt puts a tile in the middle of the picture, from which the checked pixels are
 * counted.
 */
#include "engine/scene/entity/ParticleEmitter.h"
#include "game/tactical/effects/DriftingSprite.h"
#include "game/tactical/effects/FireAndForgetSprite.h"
#include "game/tactical/effects/ProjectileSprite.h"
#include "tests/game_tactical/support/TacticalTest.h"

#include <glm/geometric.hpp>

namespace game::tactical {
namespace {

using namespace kro;
using namespace std::chrono_literals;
using test::evaluate;
using test::runScript;

class Effects : public test::TacticalTest {
protected:
    Effects() { runScript("::still <- createVec(0, 0); ::weather <- Tactical.getWeather()"); }

    // Gathers the layer's entities that are of type Effect, or all of them by default. The
    // pointers do not keep the effects alive, so they are good only until an update lets one end.
    template <class Effect = scene::entity::IEntity>
    [[nodiscard]] std::vector<Effect*> collect() const
    {
        scene::entity::EntityList entities;
        map->getEffectsLayer().collect(entities);
        std::vector<Effect*> effects;
        for (const auto& entity : entities) {
            if (auto* effect = dynamic_cast<Effect*>(entity.get()))
                effects.push_back(effect);
        }
        return effects;
    }

    // Takes the first effect of that type. If there is none, at() throws and the test fails
    // instead of reading past the end.
    template <class Effect>
    [[nodiscard]] scene::Sprite& spriteOf() const
    {
        return collect<Effect>().at(0)->getSprite();
    }

    // Ages the effects without drawing a frame, for tests that need many steps but no picture.
    void update(std::chrono::milliseconds duration)
    {
        world.step(duration);
        map->update();
    }
};

// Positions are sums of float steps, so a tenth of a unit is allowed.
MATCHER_P(IsNear, expected, "")
{
    *result_listener << "it is " << arg.x << ", " << arg.y;
    return glm::distance(arg, expected) < 0.1F;
}

TEST_F(Effects, AnAttackFadesInHoldsAndFadesOutWhileItsDriftTurns)
{
    lookAt({6, 3});
    // The times are 200 ms to fade in, 500 to hold and 300 to fade out, 1000 in all. The first
    // drift lasts 200 ms, then the second takes over.
    runScript(
        R"(Tactical.spawnAttackEffect("red", tile(6, 3), 0, 0, 200, 500, 300, createVec(10, 0), 200, createVec(0, 10)))");
    const auto redAfter = [this](auto duration) { return test::pixelAt(world.frame(duration), 0, 0).r; };
    EXPECT_NEAR(redAfter(100ms), 127, 3);
    EXPECT_EQ(redAfter(400ms), 255);
    // At 500 ms the drift has added 10 * 0.2 = 2 sideways and then 10 * 0.3 = 3 upwards.
    EXPECT_THAT(spriteOf<AttackSprite>().getPosition(), IsNear(map->tileToWorld({6, 3}) + vec2f(2, 3)));
    EXPECT_EQ(redAfter(200ms), 255);
    // 850 ms have passed, which is halfway through the fade-out. The next 150 ms complete the
    // second and remove the effect.
    EXPECT_NEAR(redAfter(150ms), 127, 3);
    world.frame(150ms);
    EXPECT_TRUE(collect().empty());
}

TEST_F(Effects, AFlipMovesAnIconWithItsTileButTurnsNeitherOffsetNorDrift)
{
    runScript(R"(
        tile(6, 3).Level = 2;
        camera.IsFlipped = true;
        Tactical.spawnIconEffect("red", tile(6, 3), 50, 60, 0.5, 0, 2000, 0, createVec(30, 40)))");
    lookAt({6, 3});
    const render::Image picture = world.frame(1000ms);
    // After one second the offset (50, 60) and the drift (30, 40) add up to (80, 100), in the same
    // directions as on an unflipped map.
    EXPECT_THAT(test::pixelAt(picture, 80, 100), test::isColor(test::kRed));
    // At scale 0.5 the red square covers 20 by 20 pixels. The tolerance leaves room for its
    // blended edges.
    EXPECT_NEAR(test::countPixels(picture, test::kRed), 20 * 20, 50);
}

TEST_F(Effects, ASpriteEffectThatIsDrawnLateJoinsItsFade)
{
    lookAt({6, 3});
    runScript(R"(Tactical.spawnSpriteEffect("red", tile(6, 3), 0, 0, 2, 5, 100, 400))");
    // The first frame comes 400 ms after the spawn: 100 ms of holding and 300 of the 400 ms fade
    // are over, so a quarter of 255 is left. The scale is still at its starting value 2, so it
    // does not jump ahead as the fade does.
    EXPECT_NEAR(test::pixelAt(world.frame(400ms), 0, 0).r, 63, 2);
    EXPECT_EQ(spriteOf<FireAndForgetSprite>().getScale(), 2);
    world.frame(101ms);
    EXPECT_TRUE(collect().empty());
}

TEST_F(Effects, AProjectileFliesItsArcAndEndsWithItsTile)
{
    // Both tiles lie at height 440, 960 units apart, and the flight takes 0.7 ms for each unit:
    // 672 ms.
    EXPECT_EQ(evaluate<int>(R"(Tactical.spawnProjectileEffect("red", tile(0, 5), tile(8, 1), 1))"), 672);
    world.frame(336ms);
    // At half time the projectile is over tile (4, 3), the middle of the line, and 91.2 above it
    // at the top of its arc.
    EXPECT_THAT(spriteOf<ProjectileSprite>().getPosition(), IsNear(map->tileToWorld({4, 3}) + vec2f(0, 91.2F)));
    EXPECT_NEAR(spriteOf<ProjectileSprite>().getRotation(), -100.76F, 0.1F);
    // Six columns cut off the target in column 8, which ends the flight although half of it is
    // left.
    runScript("Tactical.resizeScene(6, 12)");
    world.frame(1ms);
    EXPECT_TRUE(collect().empty());

    // A flight onto its own tile has no length, yet it must have a duration and a position that
    // can be computed.
    EXPECT_EQ(evaluate<int>(R"(Tactical.spawnProjectileEffect("red", tile(2, 2), tile(2, 2), 1))"), 3);
    world.frame(1ms);
    EXPECT_THAT(spriteOf<ProjectileSprite>().getPosition(), IsNear(map->tileToWorld({2, 2})));
}

TEST_F(Effects, WithAnUnknownBrushEachShowsNothingAndStillEndsOutOfView)
{
    const render::Image before = world.frame();
    // The sprite, icon and attack effects last 300 ms each, and the projectile about 606 ms for
    // its 865 units, so eight frames of 100 ms outlast them all. Two of them sit on tile (0, 0),
    // to show that an effect also ends where it is not seen.
    runScript(R"(
        Tactical.spawnSpriteEffect("none", tile(0, 0), 0, 0, 1, 1, 100, 200);
        Tactical.spawnIconEffect("none", tile(0, 0), 0, 0, 1, 100, 100, 100, still);
        Tactical.spawnAttackEffect("none", tile(6, 3), 0, 0, 100, 100, 100, still, 0, still);
        Tactical.spawnProjectileEffect("none", tile(0, 0), tile(6, 3), 1);
        Tactical.spawnParticleEffect(["none"], tile(6, 3), 0, 5, 5, 100, [{ LifeTimeMin = 0.1, LifeTimeMax = 0.1 }]);)");
    EXPECT_EQ(log.take("Unknown Brush requested: none"), 5u);
    EXPECT_EQ(collect().size(), 5u);
    for (int frame = 0; frame < 8; ++frame)
        EXPECT_TRUE(world.frame(100ms) == before);
    EXPECT_TRUE(collect().empty());
}

TEST_F(Effects, NegativeTimesCountAsNoneSoThatEachEffectStillEnds)
{
    // With each negative time taken as 0, only the attack's 100 ms and the particles' lifetime of
    // 0.1 seconds are left to wait for.
    runScript(R"(
        Tactical.spawnSpriteEffect("red", tile(6, 3), 0, 0, 1, 1, -1, -200);
        Tactical.spawnIconEffect("red", tile(6, 3), 0, 0, 1, -1, -1, -1, still);
        Tactical.spawnAttackEffect("red", tile(6, 3), 0, 0, 100, -100, -1, still, -1, still);
        Tactical.spawnParticleEffect(["red"], tile(6, 3), -1, 1, 1, 100, [{ LifeTimeMin = 0.1, LifeTimeMax = 0.1 }]);)");
    EXPECT_EQ(collect().size(), 4u);
    for (int frame = 0; frame < 4; ++frame)
        world.frame(100ms);
    EXPECT_TRUE(collect().empty());
}

TEST_F(Effects, ParticlesTakeTheirDefinitionsFromTheScript)
{
    // No brushes or no stages give no emitter, and a value of the wrong class raises an error, so
    // just the last call leaves one behind. A null entry such as ScaleMin is accepted.
    runScript(R"(
        Tactical.spawnParticleEffect([], tile(6, 3), 0, 1, 1, 1, [{}]);
        Tactical.spawnParticleEffect(["red"], tile(6, 3), 0, 1, 1, 1, null);
        assertError(@() Tactical.spawnParticleEffect(["red"], tile(6, 3), 0, 1, 1, 1, [{ ColorMin = 1 }]), "instance");
        tile(6, 3).Level = 1;
        local up = createVec(0, 100);
        Tactical.spawnParticleEffect(["red"], tile(6, 3), 0, 1, 1, 3, [{
            LifeTimeMin = 2, LifeTimeMax = 2, ScaleMin = null, DirectionMin = up, DirectionMax = up,
            VelocityMin = 2, VelocityMax = 2, ForceMin = createVec(100, 0), ForceMax = createVec(100, 0) }],
            createVec(-200, 0));)");
    ASSERT_EQ(collect().size(), 1u);
    // Three particles a second make one every 1000 / 3 = 333 ms, rounded down.
    EXPECT_EQ(collect<scene::entity::ParticleEmitter>().at(0)->getSettings().spawnIntervalMs, 333u);

    lookAt({6, 3});
    // Passes the first interval of 333 ms, so that a particle is out. A second later it has risen
    // 100 * 2 = 200, while the force of 100 and the final argument of -200 have carried it 100 to
    // the left.
    world.frame(340ms);
    EXPECT_THAT(test::pixelAt(world.frame(1000ms), -100, 200), test::isColor(test::kRed));
}

TEST_F(Effects, RainFillsUpKeepsItsDensityAndDiesDown)
{
    // MinVelocity is above MaxVelocity on purpose: reversed limits must still give falling rain.
    runScript(R"(
        Tactical.fillVisibility(1, true);
        local rain = weather.createRainSettings();
        rain.MinDrops = rain.MaxDrops = 100;
        rain.NumSplats = 40;
        rain.MinVelocity = 900;
        rain.MaxVelocity = 700;
        weather.buildRain(rain);
        weather.setAmbientLightingPreset(AmbientLightingPreset.Night);)");
    EXPECT_EQ(map->getScene().getAmbientColor(), (color{0x5e, 0x83, 0xbb, 0xff}));
    // Rain starts with three quarters of its number, 75 of 100 drops and 30 of 40 splats, and
    // reaches the full count over the next updates.
    EXPECT_EQ(collect<RainSprite>().size(), 75u);
    EXPECT_EQ(collect<MirrorPlane>().size(), 30u);

    const RainSprite& drop = *collect<RainSprite>().front();
    const vec2f start = drop.getPosition();
    update(100ms);
    EXPECT_LT(drop.getPosition().x, start.x - 20);
    EXPECT_LT(drop.getPosition().y, start.y - 44);
    for (int frame = 0; frame < 60; ++frame)
        update(100ms);
    EXPECT_EQ(collect<RainSprite>().size(), 100u);
    test::saveScreenshot(world.frame(), "rain");

    // Asking for new settings already ends the rain that is falling. No new drops follow, and the
    // last ones are gone within 2.8 seconds.
    runScript("weather.createRainSettings()");
    for (int frame = 0; frame < 28; ++frame)
        update(100ms);
    EXPECT_FALSE(evaluate<bool>("weather.IsRaining"));
    EXPECT_TRUE(collect().empty());
}

TEST_F(Effects, CloudsCoverTheMapAlsoWhenFlippedAndAreReplacedAsTheyLeave)
{
    runScript(R"(
        camera.IsFlipped = true;
        local clouds = weather.createCloudSettings();
        clouds.Type = CloudType.StaticFog;
        clouds.MinClouds = clouds.MaxClouds = 200;
        clouds.MinVelocity = clouds.MaxVelocity = 500;
        weather.buildCloudCover(clouds);)");
    // Spans the middles of all clouds; the rectangles have no size, so how large a cloud is does
    // not count.
    const auto getSpread = [this] {
        scene::Rect spread = scene::Rect::around(collect().front()->getPosition(), {0, 0});
        for (const auto* cloud : collect())
            spread = spread.joinedWith(scene::Rect::around(cloud->getPosition(), {0, 0}));
        return spread;
    };
    // The extent of 12 by 12 tiles: 11 * 120 + 160 = 1480 wide and 11 * 80 + 120 = 1000 high. The
    // clouds start inside it and reach to within 250 of each edge.
    const scene::Rect ground{0, 1480, 0, 1000};
    EXPECT_TRUE(ground.contains(getSpread()));
    EXPECT_TRUE(getSpread().contains(ground.grownBy({-250, -250})));

    // In 60 seconds at speed 500 a cloud would travel 30000 units. That 200 are still within 4000
    // of the map shows that those that leave are replaced.
    for (int second = 0; second < 60; ++second)
        update(1s);
    EXPECT_EQ(collect<CloudSprite>().size(), 200u);
    EXPECT_TRUE(ground.grownBy({4000, 4000}).contains(getSpread()));
}

TEST_F(Effects, TheWeatherTakesAnySettingsAndGoesWithTheMap)
{
    // Presets run from 0 to 7, so -1 and 8 are the nearest wrong ones. Negative rain counts give
    // no drops.
    runScript(R"(
        foreach (preset in [-1, 8])
            assertError(@() weather.setAmbientLightingPreset(preset), "preset");
        local clouds = weather.createCloudSettings(), rain = weather.createRainSettings();
        assertError(@() weather.buildRain(clouds), "");
        clouds.MinClouds = 3;
        clouds.MaxClouds = 2;
        weather.buildCloudCover(clouds);
        rain.MinDrops = rain.NumSplats = -5;
        rain.MaxDrops = -1;
        weather.buildRain(rain);
        Tactical.update();)");
    // Only clouds are left to count. Reversed limits of 3 and 2 may give either number.
    EXPECT_THAT(collect().size(), testing::AnyOf(2u, 3u));

    // On a map without tiles there is nowhere to rain, so even the largest drop count and a
    // velocity beyond the range of float must neither hang nor fail.
    runScript(R"(
        Tactical.resizeScene(0, 0);
        local rain = weather.createRainSettings();
        rain.MinDrops = rain.MaxDrops = rain.NumSplats = 0x7FFFFFFF;
        rain.MaxVelocity = 1e38 * 1e38;
        weather.buildRain(rain);
        weather.setAmbientLightingPreset(AmbientLightingPreset.Storm);)");
    update(16ms);
    runScript("Tactical.clearScene(); Tactical.update()");
    EXPECT_TRUE(collect().empty());
    EXPECT_EQ(map->getScene().getAmbientColor(), color{});
}

} // namespace
} // namespace game::tactical
