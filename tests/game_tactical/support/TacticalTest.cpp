/*
 * Prepares a tactical map whose entities report their callbacks to the test script. The generated
 * entity scripts send each callback to fire(), which logs its name and passes it on to a hook the
 * test may have set. The constructor registers scripts and brushes first and then runs the
 * helpers, which build and show the map; lookAt() and entityAt() serve the C++ side.
 */
#include "tests/game_tactical/support/TacticalTest.h"

#include "game/settings/Records.h"

namespace test {

using namespace kro;

namespace {

// fire() puts the entity in front of the arguments because acall() takes the first one as "this".
// Without a hook it answers true for onMovementStep and false for the rest. reduce() gives null
// for an empty array, which takeEvents() turns into an empty string.
constexpr std::string_view kHelpers = R"(
    camera <- Tactical.getCamera()
    events <- []
    hooks <- {}

    function tile(x, y) { return ::Tactical.getTile(x, y) }
    function spawnActor(x, y) { return ::Tactical.spawnEntity("scripts/actor", x, y) }
    function spawnObstacle(x, y) { return ::Tactical.spawnEntity("scripts/obstacle", x, y) }

    function buildMap(width, height) {
        ::Tactical.clearScene()
        ::Tactical.resizeScene(width, height)
        for (local column = 0; column < width; ++column) {
            for (local row = 0; row < height; ++row) {
                local ground = ::Tactical.getTileSquare(column, row)
                ground.Type = 1
                ground.setBrush("moss_1")
            }
        }
    }

    function fire(entity, name, arguments) {
        ::events.append(name)
        if (name in ::hooks) {
            arguments.insert(0, entity)
            return ::hooks[name].acall(arguments)
        }
        return name == "onMovementStep"
    }

    function takeEvents() {
        local text = ::events.reduce(@(a, b) a + " " + b)
        ::events.clear()
        return text ? text : ""
    }

    buildMap(12, 12)
    Tactical.setVisible(true)
)";

std::string declareCallbacks(std::initializer_list<std::string_view> names)
{
    std::string members;
    // For "onInit" this gives: function onInit(...) { return ::fire(this, "onInit", vargv) }
    for (const std::string_view name : names)
        members += tools::concat("function ", name, "(...) { return ::fire(this, \"", name, "\", vargv) }\n");
    return members;
}

} // namespace

TacticalTest::TacticalTest()
{
    // These settings outlive a test, so they are set anew for each one.
    game::settings::gameplay.showOrientationOverlays = true;
    game::settings::tempGameplay.showOverlayStats = false;

    const std::string common =
        declareCallbacks({"onInit", "onAfterInit", "onFinish", "onRender", "onDiscovered", "onActorSighted"});
    world.addScript("obstacle", common);
    world.addScript("actor", common + declareCallbacks({"onMovementStart", "onMovementStep", "onMovementFinish",
                                                        "onMovementInZoneOfControl", "onAttackOfOpportunity"}));
    // The first pair is spelled out because the element type is deduced from it.
    for (const auto& [name, fill] : {std::pair("red", kRed), {"green", kGreen}, {"blue", kBlue}})
        world.addBrush(name, fill, {40, 40});
    runScript(kHelpers, "helpers");
}

void TacticalTest::lookAt(vec2i coords)
{
    // Bounds could keep the camera off the centre of a tile near the edge.
    map->getCamera().setBoundsEnabled(false);
    map->getCamera().setPosition(map->tileToWorld(coords));
}

game::tactical::Entity& TacticalTest::entityAt(vec2i coords) const
{
    game::tactical::Entity* entity = map->getTile(coords).getOccupant();
    if (!entity)
        throw std::logic_error("The tile is empty.");
    return *entity;
}

} // namespace test
