/*
 * Writes the files that a test game starts from: a minimal page with its scripts, and the start of
 * a binary settings file. Tests change the game by writing over these files before it starts.
 */
#include "tests/game/support/GameData.h"

#include <fstream>

namespace test {
namespace {

template <class... Values>
std::string toBytes(const Values&... values)
{
    // Joins the raw bytes of the values without padding, in the machine's byte order. The type of
    // each argument decides how many bytes it takes, so a changed type shifts everything after it.
    return (std::string(reinterpret_cast<const char*>(&values), sizeof values) + ...);
}

} // namespace

void writeBareGame(const TempInstallation& installation)
{
    installation.write("preload/on_start.txt", "");
    installation.write("preload/on_running.txt", "");
    installation.write("ui/main.html", R"(<!DOCTYPE html><body><script>
        const told = {};
        const root = {
            show() { told.shown = true; }, onConnection() {}, onDisconnection() {}, run(code) { return eval(code); },
        };
        UI.registerScreens([{ name: "RootScreen", instance: root, modules: [
            { name: "FPSModule", module: { setFPS(fps) { told.fps = fps; } } },
            { name: "VersionModule", module: { setVersion(text) { told.version = text; } } },
        ] }]);
    </script>)");
    installation.write("scripts/root_state.nut", R"(RootState <- {
        function onInit() { add("stage", "scripts/stage") }
    })");
    installation.write("scripts/stage.nut", R"(Stage <- {
        function onInit() { show() }
        function onUpdate() { updateScene() }
        function onRender() { renderScene() }
    })");
}

std::string makeVideoSettings(const kro::VideoMode& mode)
{
    // Order and types are the file's layout. The 16-bit number and the two int zeros take 10
    // bytes, and the fields of the mode the other 41.
    return toBytes(std::uint16_t{5}, 0, 0, mode.width, mode.height, mode.colorBits, mode.depthBits, mode.gamma,
                   mode.brightness, mode.refreshRate, mode.antialiasingLevel, mode.frameRateLimit, mode.fullscreen,
                   mode.borderless, mode.vsync, mode.limitFrameRate, mode.depthOfField);
}

void writeFile(const std::filesystem::path& path, std::string_view contents)
{
    // An output stream creates the file but not its folders. An existing file is replaced, not
    // appended to.
    create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

} // namespace test
