#include "tests/game/support/Game.h"

namespace {

using namespace std::chrono_literals;
using test::runScript;

struct SoundTablesTest : testing::Test, test::Game {
    void SetUp() override { start(); }

    static bool isMusicPlaying() { return test::evaluate<bool>("Music.isPlaying()"); }
};

TEST_F(SoundTablesTest, QuickCrossfadesDoNotStopTheNewestPiece)
{
    EXPECT_TRUE(isMusicPlaying());
    for (int turn = 0; turn < 3; ++turn) {
        runScript(R"(Music.crossfade("music/title.music", 200))");
        run(60ms);
    }
    run(400ms);
    EXPECT_TRUE(isMusicPlaying());

    runScript("Music.pause(); assert(!Music.isPlaying()); Music.fadeOut(100); assert(Music.isPlaying())");
    run(120ms);
    EXPECT_FALSE(isMusicPlaying());
    runScript(
        R"(Music.play("music/title.music"); assert(Music.isPlaying()); Music.stop(); assert(!Music.isPlaying()))");
}

TEST_F(SoundTablesTest, NoNameOrNumberEndsTheGame)
{
    write("sounds/notes.txt", "");
    write("sounds/folder.wav/file", "");
    write("sounds/shader.vs", "would not compile");
    runScript(R"(
        Sound.resumeAtmosphere()
        foreach (play in [@(name) Sound.play(name), @(name) Sound.playAtmosphere(name, 1), @(name) Music.play(name),
                          @(name) Music.fadeIn(name, -1), @(name) Music.crossfade(name, 0)]) {
            foreach (name in ["", "missing.wav", "missing.music", "sounds/notes.txt", "sounds/folder.wav"])
                assertError(@() play(name), "no sound file")
            play("sounds/shader.vs")
        }
        Music.fadeOut(0x7fffffff)
        local infinity = 1e30 * 1e30
        foreach (number in [infinity, infinity - infinity, -1])
            Sound.play("sounds/click.wav", number, createVec(number, number))
        assertError(@() Sound.play(), "No overload matching this argument list found"))");
    run(60ms);
}

} // namespace
