// The audio library chooses its device once, so each of these tests runs in a child process.

#include "tests/sound/AudioRig.h"
#include "tests/support/Environment.h"

#include <gtest/gtest.h>

#include <complex>
#include <cstring>

namespace kro::sound {
namespace {

// The parent process sees only the exit code, so failed expectations in the child have to be
// turned into one. `_Exit` skips the destructors of static objects.
void exitWithVerdict()
{
    std::_Exit(testing::Test::HasFailure() ? EXIT_FAILURE : EXIT_SUCCESS);
}

/// The amplitude of one frequency in the last tenth of a second of a growing stereo recording of floats.
double measure(const std::filesystem::path& recording, double hertz)
{
    // A tenth of a second is 4410 frames, which holds 44 whole periods of 440 Hz and 100 of 1000
    // Hz. Whole periods keep one tone from showing up in the measurement of the other.
    constexpr std::size_t kFrames = AudioRig::kSampleRate / 10;
    constexpr std::size_t kFrameBytes = 2 * sizeof(float);
    const std::string bytes = test::readFile(recording);
    // Skips the "data" tag and the four-byte size after it, eight bytes that happen to equal one
    // stereo frame.
    const std::size_t header = bytes.find("data") + kFrameBytes;
    if (bytes.size() < header + kFrames * kFrameBytes)
        return 0;

    // The division drops a frame that is only partly written. With one second recorded this is
    // 44100 - 4410 = 39690.
    const std::size_t first = (bytes.size() - header) / kFrameBytes - kFrames;
    std::complex<double> sum;
    for (std::size_t frame = first; frame < first + kFrames; ++frame) {
        float left = 0;
        std::memcpy(&left, &bytes[header + frame * kFrameBytes], sizeof left);
        sum += double{left} * std::polar(1.0, 2 * std::numbers::pi * hertz * frame / AudioRig::kSampleRate);
    }
    // A sine of amplitude 0.25 sums to about 0.25 * 4410 / 2, so doubling and dividing by the
    // frame count gives 0.25 back, whatever its phase.
    return 2 * std::abs(sum) / kFrames;
}

void listenToTheMix()
{
    const test::TempFolder folder;
    const std::filesystem::path recording = folder.getPath() / "mix.wav";
    const std::string settings = "frequency=44100\nchannels=stereo\nsample-type=float32\ndither=false\n"
                                 "output-limiter=false\n[wave]\nfile=" +
                                 recording.string();
    // Both variables must be set before the rig exists, because the device is chosen only once.
    // The wave driver writes the mix to a file instead of playing it.
    setenv("ALSOFT_CONF", folder.write("alsoft.conf", settings).c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);

    AudioRig rig;
    MusicMixer mixer;
    mixer.play(rig.makePiece("tune.music", 1000));
    SoundSource source;
    source.setSound(rig.makeSound("tone.wav", 1));
    source.setVolume(0.5f);
    source.setLoop(true);
    source.play();
    // Both tones have the same amplitude in their files, so the ratio shows the source's volume of
    // 0.5 against full music. The lower bound keeps the division from running before the music is
    // heard.
    EXPECT_TRUE(test::waitUntil([&] {
        const double music = measure(recording, 1000);
        return music > 0.1 && std::abs(measure(recording, 440) / music - 0.5) < 0.02;
    }));

    rig.manager.pauseAll();
    // Silence can be compared with exactly zero because dithering is turned off above.
    EXPECT_TRUE(test::waitUntil([&] { return measure(recording, 1000) + measure(recording, 440) == 0; }));
}

void playWithoutADevice()
{
    // No driver has this name, so no device opens, and every call below must still return
    // normally.
    setenv("ALSOFT_DRIVERS", "none-such", 1);
    AudioRig rig;
    EXPECT_FALSE(rig.manager.hasDevice());

    SoundSource& source = SoundSource::createAutoRelease();
    source.setSound(rig.makeSound("a.wav"));
    source.play();
    MusicMixer mixer;
    mixer.crossfade(rig.makePiece("a.music"), 10);
    mixer.fadeOut(10);
    rig.manager.pauseAll();
    rig.manager.resumeAll();
    rig.step(20);
    EXPECT_FALSE(mixer.getCurrent().isPlaying());
}

void open(const std::string& name, bool exists)
{
    AudioRig rig;
    // The header looks like a WAV file, so the failure comes from decoding and not from a missing
    // file.
    if (exists)
        rig.write(name, "RIFF....WAVE, but no sound");
    MusicSource().setResource(rig.resources.get<StreamedSoundResource>(name));
}

// GoogleTest runs suites whose names end in DeathTest before the others. The comma puts the
// verdict last, since the child has to exit by itself to pass.
TEST(DeviceDeathTest, SoundAndMusicReachTheSpeakersInProportion)
{
    EXPECT_EXIT((listenToTheMix(), exitWithVerdict()), testing::ExitedWithCode(EXIT_SUCCESS), "");
}

TEST(DeviceDeathTest, WithoutOneTheGameIsSilent)
{
    EXPECT_EXIT((playWithoutADevice(), exitWithVerdict()), testing::ExitedWithCode(EXIT_SUCCESS), "");
}

TEST(DeviceDeathTest, AFileThatCannotBePlayedIsACriticalError)
{
    const auto isCritical = testing::ExitedWithCode(1);
    EXPECT_EXIT(open("a.wav", false), isCritical, "Unable to open file \"a.wav\".");
    EXPECT_EXIT(open("a.music", false), isCritical, "Unable to open file \"a.music\".");
    EXPECT_EXIT(open("a.wav", true), isCritical, "Failed loading sound from file \"a.wav\" into buffer.");
    EXPECT_EXIT(open("a.music", true), isCritical, "Failed opening streamed sound from file \"a.music\".");
}

} // namespace
} // namespace kro::sound
