/*
 * Checks in a real page that an entity's sprites can be shown as an image through a procedural
 * address, that a camera overlay draws one of them, and that the page's request fails cleanly once
 * the map is gone. The bridge is created before the map and outlives it.
 */
#include "tests/game_tactical/support/TacticalTest.h"
#include "tests/ui/support/UIWorld.h"

namespace test {
namespace {

using namespace kro;

TEST(TacticalPage, ShowsAnEntitysPortraitAndTheCamerasMarkers)
{
    LogCapture log;
    UIWorld world;
    prepareForMaps(world);
    world.addBrush("body", render::Image({60, 90}, {255, 0, 0, 128}));
    world.addBrush("hat", kGreen, {20, 20});
    world.write("unit.nut", R"(unit <- {
        function onInit() { foreach (id in ["body", "hat"]) addSprite(id).setBrush(id) }
    })");
    const game::SceneUIBridge portraits;
    std::optional<game::tactical::TacticalScene> map{std::in_place};
    const auto id = runScript(R"(
        Tactical.resizeScene(12, 12)
        Tactical.fillVisibility(1, true)
        unit <- Tactical.spawnEntity("unit", 0, 6)
        return unit.getID()
    )")
                        .as<std::string>();

    const auto image = [&](const char* version, const char* omitted) {
        return tools::concat("<img src='asset://data/procedural/tacticalentity(", version, ',', id, omitted, ")'>");
    };
    world.load(image("a", "") + image("b", ",hat"));
    EXPECT_EQ(world.evaluate("[...document.images].map(i => [i.naturalWidth, i.naturalHeight])"), "[[60,90],[60,90]]");

    render::Image picture;
    // Each image is 60 wide, so x = 30 and x = 90 are their centres. The hat covers the first; the
    // second omits it and shows the body, whose half-transparent red reads as 128 because colour
    // is premultiplied by alpha.
    EXPECT_TRUE(world.runUntil([&] {
        picture = world.capture([&] { world.getUI().update(); });
        // Each image paints when it has decoded, so wait for both.
        return picture.at(30, 45) == kGreen && picture.at(90, 45).a != 0;
    }));
    EXPECT_THAT(picture.at(90, 45), isColor({128, 0, 0, 128}));

    runScript(R"(
        camera <- Tactical.getCamera()
        camera.addEntityOverlay({entity = unit, image = "hat"})
        camera.updateEntityOverlays()
    )");
    world.step(std::chrono::seconds(1));
    EXPECT_EQ(world.capture([] { runScript("camera.render()"); }).at(5, 240), kGreen);

    // The new version text makes a new address, so the earlier image cannot answer for it.
    map.reset();
    world.evaluate(tools::concat("document.body.innerHTML = \"", image("c", ""), '"'));
    EXPECT_TRUE(world.runUntil([&] { return log.take("Failed to find procedural content handler") > 0; }));
    log.take("tacticalentity(c,");
}

} // namespace
} // namespace test
