/*
 * Sets up a scene world with the game's own graphics, brushes and script tools, so that tests can
 * build maps, draw frames and point at tiles.
 */
#include "tests/game_map/support/MapWorld.h"

#include "game/map/ScriptApi.h"
#include "tests/support/Environment.h"

namespace test {

using namespace kro;

void prepareForMaps(SceneWorld& world)
{
    for (const char* folder : {"gfx", "brushes", "scripts/tools"})
        world.copy(getBuildFolder() / "data" / folder, folder);
    // Reads the copied files, so the copying has to come first.
    world.getSceneManager().loadBrushes("brushes", false);
    game::registerScriptAPI();
}

MapWorld::MapWorld(vec2i windowSize) : SceneWorld(windowSize.x, windowSize.y)
{
    prepareForMaps(*this);
    runScript(R"(
        function assertVec(vector, x, y) {
            if (vector.X != x || vector.Y != y)
                ::failAssertion("expected " + x + "," + y + ", got " + vector.X + "," + vector.Y)
        }
    )");
}

void MapWorld::addScript(const std::string& name, std::string_view members)
{
    // File and table share the name: "Hill" gives scripts/Hill.nut, which defines the global
    // `Hill`.
    write("scripts/" + name + ".nut", tools::concat(name, " <- {\n", members, "\n}"));
}

render::Image MapWorld::frame(std::chrono::milliseconds duration)
{
    // The clock moves first, then the scenes advance by the same time in seconds, 0.25 for 250 ms,
    // and only then are they drawn.
    step(duration);
    getSceneManager().updateScenes(std::chrono::duration<float>(duration).count());
    return capture([this] { getSceneManager().renderScenes(); });
}

void MapWorld::hover(vec2i pixel)
{
    getInput().pushPointerEvent({input::Pointer::Button::Pointer, input::Pointer::State::Moved, pixel.x, pixel.y});
    // Delivers the queued event at once, so the hover takes effect without a frame.
    getInput().dispatch();
}

} // namespace test
