/*
 * Exercises the settings through scripts and compares the settings file byte by byte. The fixture
 * reads the video part of the file before the game starts, and tests build whole files from it by
 * appending the volumes as raw floats and then one byte for each flag. Such a file is written
 * either before the start, which reads it, or during the run, followed by a call of Settings.load.
 * Later tests change the video mode while maps close, a frame is drawn or a page's call is under
 * way.
 */
#include "game/settings/SettingsFile.h"
#include "game/tactical/TacticalScene.h"
#include "tests/game/support/Game.h"

#include <gmock/gmock.h>

#include <limits>

namespace {

using namespace kro;
using namespace std::string_literals;
using game::settings::kFileSize;
using test::runScript;

// The bytes of the values as they lie in memory, four for each float, ready to be joined to the
// rest of a file's contents.
std::string floats(std::initializer_list<float> values)
{
    return {reinterpret_cast<const char*>(values.begin()), values.size() * sizeof(float)};
}

// The members are set in the order they stand, after the Game base: reading the video part needs
// the path, and it happens before a test can call start().
struct SettingsTest : testing::Test, test::Game {
    const std::filesystem::path file = getWritableFolder() / "config.cfg";
    const std::string video = test::readFile(file);
};

TEST_F(SettingsTest, FileHasItsLayoutAndOutlivesTheRun)
{
    start();
    runScript(R"(
        Settings.setSoundVolume(-1, 0.5)
        Settings.setSoundVolume(31, 0.25)
        Settings.getControlSettings().UseHardwareCursor = null
        Settings.getGameplaySettings().ShowFloatingDamageNumbers = "yes"
        Settings.getTempGameplaySettings().ShowOverlayStats = true
        Settings.save())");
    // The first float belongs to index -1 and the next three to channels 0 to 2. With the 28 ones
    // below and channel 31 that makes 33 floats, or 132 bytes; the six flags bring the part after
    // the video settings to 138.
    std::string expected = video + floats({0.5F, 0.6F, 1, 0.5F});
    for (int category = 3; category < 31; ++category)
        expected += floats({1});
    // The first flag is UseHardwareCursor, where null was stored as 0; the text "yes" counts as
    // true and was stored as 1. The s suffix keeps the zero bytes, at which a plain literal would
    // end the string.
    expected += floats({0.25F}) + "\0\1\0\1\0\1"s;
    EXPECT_EQ(expected.size(), kFileSize);
    EXPECT_EQ(test::readFile(file), expected);

    // Not saved, so the 0.5 found after the restart can only come from the file.
    runScript("Settings.setSoundVolume(-1, 1)");
    stop();
    start();
    runScript(R"(
        assert(Settings.getSoundVolume(-1) == 0.5 && Settings.getSoundVolume(31) == 0.25)
        assert(!Settings.getControlSettings().UseHardwareCursor && Settings.getGameplaySettings().ShowFloatingDamageNumbers)
        assert(!Settings.getTempGameplaySettings().ShowOverlayStats))");
}

TEST_F(SettingsTest, DamagedFileChangesOnlyWhatItSoundlyHolds)
{
    using Limits = std::numeric_limits<float>;
    start();
    runScript("Settings.setSoundVolume(-1, 0.75)");
    // Each volume is judged by itself. The NaN leaves index -1 at 0.75 and the infinity leaves
    // channel 0 at 0.6, but the 0.125 after them is taken for channel 1. The last two bytes are
    // too few for a float, so channel 2 and all that follows keep their values.
    test::writeFile(file, video + floats({Limits::quiet_NaN(), Limits::infinity(), 0.125F}) + "\0\0"s);
    runScript(R"(
        assert(Settings.load(false))
        foreach (index, volume in [0.75, 0.6, 0.125, 0.5, 1.0])
            assertEqual(Settings.getSoundVolume(index - 1), volume)
        assert(Settings.getControlSettings().UseHardwareCursor))");

    // Files refused as a whole: an empty one, one with a different first byte, a width of zero and
    // a size far too large.
    for (const std::string& contents :
         {""s, "\4"s + video.substr(1), test::makeVideoSettings({0, 600, 32, false, true, false}),
          test::makeVideoSettings({16000, 16000, 32, false, true, false})}) {
        test::writeFile(file, contents);
        runScript("assert(!Settings.load(true))");
    }
    // A file cut short inside the video part still loads, as long as it holds the size and the
    // colour depth.
    test::writeFile(file, video.substr(0, 14));
    runScript("assert(Settings.load(true))");
    EXPECT_EQ(formatVideoMode(getPlatform().getVideoMode()), "800 x 768 x 32");
}

TEST_F(SettingsTest, FieldsAppendedByALaterGameAreSkippedAndDroppedOnSaving)
{
    start();
    std::string later = video + floats({0.5F});
    for (int category = 0; category < 32; ++category)
        later += floats({0.25F});
    // Six flags as in today's layout, then bytes that it does not know. Loading must not be put
    // off by them, and saving writes the file back without them.
    later += "\0\1\1\1\1\0"s + "a later field"s;
    test::writeFile(file, later);
    runScript(R"(
        assert(Settings.load(false))
        assert(Settings.getSoundVolume(-1) == 0.5 && Settings.getSoundVolume(31) == 0.25)
        local control = Settings.getControlSettings(), gameplay = Settings.getGameplaySettings()
        assert(!control.UseHardwareCursor && control.UseDragStyleScrolling)
        assert(gameplay.AlwaysFocusCamera && !gameplay.ShowOrientationOverlays)
        Settings.save())");
    EXPECT_EQ(test::readFile(file), later.substr(0, kFileSize));
}

TEST_F(SettingsTest, StoredModeOfAbsurdSizeFallsBackToTheDesktop)
{
    // The width times the height is 2 to the power of 32, which wraps to 0 in 32 bits, so a check
    // of the product alone could take this size for a small one. Written before the start, which
    // is what has to cope with it.
    test::writeFile(file, test::makeVideoSettings({0x80000000, 2, 32, false, true, false}));
    start();
    EXPECT_EQ(getPlatform().getVideoMode(), VideoMode(1920, 1080, 24, true, false, true));
}

TEST_F(SettingsTest, SavingReplacesTheFileInsteadOfWritingIntoIt)
{
    start();
    // A second name for the same file. Writing into the file would change what both names show;
    // replacing it leaves the old bytes under this one.
    create_hard_link(file, getWritableFolder() / "old");
    runScript("Settings.save()");
    EXPECT_EQ(test::readFile(getWritableFolder() / "old"), video);
    EXPECT_EQ(file_size(file), kFileSize);
}

TEST_F(SettingsTest, ChangeOfModeIsCompleteWhenItReturns)
{
    write("scripts/stage.nut",
          R"(Stage <- { function onContextLost() { ::widthSeen <- Settings.getVideoMode().Width } })");
    start();
    // The callback has set widthSeen by the time setVideoMode returns, with no frame in between.
    // The width of 640.9 is cut to 640, and turning VSync on clears LimitFrameRate in the very
    // object that was passed in.
    runScript(R"(
        local mode = Settings.getVideoMode()
        mode.Width = 1
        assertEqual(Settings.getVideoMode().Width + mode.Width, 1600)
        mode.Width = 640.9
        mode.DepthOfField = true
        Settings.setVideoMode(mode)
        assert(widthSeen == 640 && mode.LimitFrameRate)
        mode.VSync = true
        Settings.setVideoMode(mode)
        assert(!mode.LimitFrameRate)
        UI.connect("RootScreen", "").call("run", "document.body.style.background = 'red'"))");
    EXPECT_TRUE(
        game::tactical::TacticalScene::instance().getTerrainLayer().hasFlag(scene::layer::HexLayerFlag::DepthOfField));
    // Column 639 is the last one of the new width, so the page must have been resized too. It
    // takes some frames to draw itself, hence the wait.
    EXPECT_TRUE(runUntil([this] { return takeScreenshot().at(639, 599) == color{255, 0, 0, 255}; }));
}

TEST_F(SettingsTest, ModeMayChangeWhileTheMapsClose)
{
    // At the end the tactical map is gone before its entities' last callbacks have returned.
    write("scripts/unit.nut", R"(unit <- { function onFinish() {
        local mode = Settings.getVideoMode()
        mode.DepthOfField = true
        Settings.setVideoMode(mode)
        Settings.save()
    } })");
    start();
    runScript(R"(Tactical.resizeScene(2, 2); Tactical.spawnEntity("scripts/unit", 0, 0))");
    // The unit's onFinish runs in here, so the file is read only after this call.
    stop();
    constexpr std::size_t kDepthOfFieldOffset = 2 + 48;
    EXPECT_EQ(test::readFile(file).at(kDepthOfFieldOffset), '\1');
}

TEST_F(SettingsTest, ModeMayChangeInTheMiddleOfDrawingAndOfAPagesCall)
{
    // Deleting the slot also gives its value, so the mode changes in one frame only; the test with
    // "in" comes first because deleting a missing slot raises an error. The scene is drawn before
    // and after the change within the same frame.
    write("scripts/stage.nut", R"(Stage <- {
        function onInit() { show() }
        function onRender() {
            renderScene()
            if ("isDue" in getroottable() && delete ::isDue)
                Settings.setVideoMode(Settings.getVideoMode())
            renderScene()
        }
    })");
    start();
    // The page's code calls back into the script to change the mode and only then turns red, so
    // the red pixel shows that the page's call survived the change.
    runScript(R"nut(
        Tactical.resizeScene(8, 8)
        Tactical.setVisible(true)
        ::isDue <- true
        UI.connect("RootScreen", "").call("run", "SQ.execute('Settings.setVideoMode(Settings.getVideoMode())');" +
                                                 "document.body.style.background = 'red'"))nut");
    EXPECT_TRUE(runUntil([this] { return takeScreenshot().at(0, 0) == color{255, 0, 0, 255}; }));
}

TEST_F(SettingsTest, ResolutionsAndRefusals)
{
    start();
    // The current mode is the last in the list, and null finds the same entry. Copying the fields
    // of entry 1 into the mode makes the search find 1, and an index just outside either end gives
    // null.
    runScript(R"(
        local all = Settings.queryResolutions(0, 0, 0), mode = Settings.getVideoMode()
        assertEqual(Settings.queryResolutionIndexByVideoMode(mode, 0, 0, 0), all.len() - 1)
        assertEqual(Settings.queryResolutionIndexByVideoMode(null, 0, 0, 0), all.len() - 1)
        assertEqual(Settings.queryResolutionIndexByVideoMode(mode, -1, 0, 0), -1)
        foreach (name, value in Settings.queryResolutionByIndex(1, 0, 0, 0))
            mode[name] = value
        assertEqual(Settings.queryResolutionIndexByVideoMode(mode, 0, 0, 0), 1)
        assert(Settings.queryResolutionByIndex(-1, 0, 0, 0) == null)
        assert(Settings.queryResolutionByIndex(all.len(), 0, 0, 0) == null)

        foreach (width in [0, -1, 100000]) {
            mode.Width = width
            assertError(@() Settings.setVideoMode(mode), "no usable size")
        }
        assertError(@() Settings.setVideoMode(null), "the object is not a class instance")
        assertError(@() Settings.getSoundVolume(32), "no sound channel")
        assertError(@() Settings.setSoundVolume(-2, 1), "no sound channel"))");
    // Only that an error is raised matters here, not its wording.
    for (const char* call : {"Settings.setVideoMode(VideoMode())", "ControlSettings().UseHardwareCursor = true"})
        EXPECT_NE(test::scriptErrorOf(call), "") << call;
}

} // namespace
