/*
 * Checks music and sounds by asking OpenAL which sources are playing, besides what the scripts are
 * told. The fixture starts the game before each test, so the title music is already under way.
 * Each playing source is turned into a short text of its volume and kind, which the tests compare
 * after fades, changes of volume and pauses. The last test feeds the sound functions bad names and
 * numbers.
 */
#include "tests/game/support/Game.h"
#include "tests/support/Environment.h"

#include <AL/al.h>
#include <gmock/gmock.h>

namespace {

using namespace std::chrono_literals;
using test::runScript;

/// What the audio library is playing, in percent of full volume.
std::vector<std::string> listPlaying()
{
    // OpenAL cannot list its sources, so the names from 1 up are tried one by one. A source with a
    // higher name than this would go unseen.
    constexpr ALuint kHighestVoice = 64;
    std::vector<std::string> playing;
    for (ALuint voice = 1; voice <= kHighestVoice; ++voice) {
        // The value starts at 0 because a failed query leaves it untouched.
        const auto get = [voice](ALenum property) {
            ALint value = 0;
            alGetSourcei(voice, property, &value);
            return value;
        };
        if (!alIsSource(voice) || get(AL_SOURCE_STATE) != AL_PLAYING)
            continue;
        ALfloat gain = 0;
        alGetSourcef(voice, AL_GAIN, &gain);
        // Rounding hides the inexact float: a gain of 0.6 on a source that is not relative to the
        // listener gives "60 placed".
        playing.push_back(kro::tools::concat(std::lround(gain * 100), get(AL_LOOPING) ? " looping" : "",
                                             get(AL_SOURCE_RELATIVE) ? "" : " placed"));
    }
    return playing;
}

struct SoundTablesTest : testing::Test, test::Game {
    void SetUp() override { start(); }

    static bool isMusicPlaying() { return test::evaluate<bool>("Music.isPlaying()"); }
};

TEST_F(SoundTablesTest, QuickCrossfadesDoNotStopTheNewestPiece)
{
    EXPECT_TRUE(isMusicPlaying());
    // Each crossfade takes 200 ms but the next comes after 60 ms, so three overlap. The 400 ms
    // that follow outlast them all, and the end of an older fade must not silence the piece
    // started last.
    for (int turn = 0; turn < 3; ++turn) {
        runScript(R"(Music.crossfade("music/title.music", 200))");
        run(60ms);
    }
    run(400ms);
    EXPECT_TRUE(isMusicPlaying());
    // The newest piece's stream starts on a thread of its own, which a busy machine may hold up past those frames.
    EXPECT_TRUE(runUntil([] { return listPlaying() == std::vector<std::string>{"60 placed"}; }))
        << testing::PrintToString(listPlaying());

    // Fading out a paused piece makes it count as playing again until the fade is over.
    runScript("Music.pause(); assert(!Music.isPlaying()); Music.fadeOut(100); assert(Music.isPlaying())");
    run(120ms);
    EXPECT_FALSE(isMusicPlaying());
    // At the music's volume, not at the silence that the fade left.
    runScript(R"(Music.play("music/title.music"))");
    EXPECT_TRUE(test::waitUntil([] { return listPlaying() == std::vector<std::string>{"60 placed"}; }));
    runScript("Music.stop(); assert(!Music.isPlaying())");
}

TEST_F(SoundTablesTest, EachKindOfSoundHasItsVolumeAndPlace)
{
    using testing::UnorderedElementsAre;
    run(1500ms);
    EXPECT_THAT(listPlaying(), UnorderedElementsAre(testing::StartsWith("30")));

    // The title piece lasts longer than any test.
    copy(test::getBuildFolder() / "data/music/title.music", "long.ogg");
    runScript(R"(
        Music.stop()
        Sound.play("long.ogg")
        Sound.play("long.ogg", 0.8)
        Sound.play("long.ogg", 0.4, createVec(0.5, 0))
        Sound.playAtmosphere("long.ogg", 1))");
    // Sources come in the order of their names, which says nothing of the order of the calls, so
    // the order is left open.
    EXPECT_THAT(listPlaying(), UnorderedElementsAre("100", "80", "40 placed", "9 looping"));
    // Channel 1 at half volume halves the three sounds, 80 becoming 40. The paused atmosphere
    // drops out of the list, and after resuming it is back at 9, so this channel does not govern
    // it.
    runScript("Settings.setSoundVolume(1, 0.5); Sound.pauseAtmosphere()");
    EXPECT_THAT(listPlaying(), UnorderedElementsAre("50", "40", "20 placed"));
    runScript("Sound.resumeAtmosphere()");
    EXPECT_THAT(listPlaying(), testing::Contains("9 looping"));
}

TEST_F(SoundTablesTest, NoNameOrNumberEndsTheGame)
{
    write("sounds/notes.txt", "");
    // Writing a file below it makes folder.wav a folder, so the name looks like a sound but cannot
    // be read as one.
    write("sounds/folder.wav/file", "");
    write("sounds/shader.vs", "would not compile");
    // A file that exists but holds no sound, shader.vs, must be taken without an error, unlike the
    // five names before it. The product of 1e30 and 1e30 overflows a 32-bit float to infinity, and
    // infinity minus itself is not a number.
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
    // Gives the game some frames to work on the sounds and fades just begun.
    run(60ms);
}

} // namespace
