/*
 * Plays generated tones on real voices and checks how sources, the manager and the music mixer
 * share them. Fades follow the clock that `step` moves, so their volumes can be compared exactly,
 * while a voice reaches its end in real time and has to be waited for with repeated steps.
 */
#include "engine/sound/fx/Fade.h"
#include "tests/sound/AudioRig.h"
#include "tests/support/Environment.h"

#include <SFML/Audio/SoundBuffer.hpp>
#include <gtest/gtest.h>

namespace kro::sound {
namespace {

class Sound : public testing::Test, protected AudioRig {
protected:
    void playLooping(SoundSource& source)
    {
        source.setSound(m_loop);
        source.setLoop(true);
        source.play();
    }

private:
    // Lasts a hundredth of a second, so a source that plays it stays busy only because it loops.
    tools::Handle<SoundResource> m_loop = makeSound("loop.wav");
};

TEST_F(Sound, EveryFormatDecodes)
{
    // Extensions in capitals have to be recognised as well.
    const std::pair<std::string, int> cases[] = {
        {"a.wav", kWav},
        {"b.WAV", SF_FORMAT_WAV | SF_FORMAT_FLOAT},
        {"c.wav", SF_FORMAT_WAV | SF_FORMAT_ULAW},
        {"d.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
        {"e.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24},
        {"f.ogg", kVorbis},
        {"g.OGG", kVorbis},
    };
    for (const auto& [name, format] : cases) {
        writeTone(name, format, 1);
        const auto sound = resources.get<SoundResource>(name);
        const sf::SoundBuffer& buffer = *sound->getBuffer();
        ASSERT_EQ(buffer.getSampleCount(), std::size_t{kSampleRate}) << name;
        // An amplitude of 0.25 peaks at 8192 of 32768. The tolerance of 0.03, about 983 steps,
        // leaves room for the lossy formats.
        const sf::Int16 loudest = *std::max_element(buffer.getSamples(), buffer.getSamples() + kSampleRate);
        EXPECT_NEAR(loudest / 32768.0, kAmplitude, 0.03) << name;
    }
}

TEST_F(Sound, WaitsSilentlyForAFreeVoice)
{
    std::array<SoundSource, SoundManager::kVoiceCount> sources;
    for (SoundSource& source : sources)
        playLooping(source);

    SoundSource late;
    playLooping(late);
    // With every voice taken, `play` leaves the source without one and reports no error.
    EXPECT_FALSE(late.isPlaying());

    const sf::SoundSource* voice = sources[7].getImpl();
    // Without looping the short sound runs out, and the manager takes the voice back during an
    // update.
    sources[7].setLoop(false);
    ASSERT_TRUE(test::waitUntil([&] { return step(1), !sources[7].getImpl(); }));
    // The late source has to be started again, and gets the very voice that was freed.
    late.play();
    EXPECT_TRUE(late.isPlaying());
    EXPECT_EQ(late.getImpl(), voice);
}

TEST_F(Sound, AutoReleaseSourcesGoWhenTheyEndOrNeverStart)
{
    const auto sound = makeSound("once.wav");
    SoundSource::createAutoRelease().setSound(sound);
    SoundSource& played = SoundSource::createAutoRelease();
    played.setSound(sound);
    played.play();
    // This one is left for the manager's destructor.
    playLooping(SoundSource::createAutoRelease());

    // The one remaining reference is the local handle, so both the source that ended and the one
    // that never started have been released. The looping source uses another sound and does not
    // count here.
    EXPECT_TRUE(test::waitUntil([&] { return step(1), sound->getReferenceCount() == 1; }));
}

TEST_F(Sound, OneVolumeRuleHoldsWhenACategoryChanges)
{
    manager.setMasterVolume(50);
    manager.setMasterPitch(2);
    SoundSource changed;
    SoundSource untouched;
    changed.setCategory(1);
    changed.setVolume(0.5f);
    changed.setPitch(0.75f);
    playLooping(changed);
    playLooping(untouched);
    // 50 master * 0.5 source = 25, and pitch 2 * 0.75 = 1.5. Halving category 1 later gives 12.5,
    // while the source outside it stays at 50.
    EXPECT_FLOAT_EQ(changed.getImpl()->getVolume(), 25);
    EXPECT_FLOAT_EQ(changed.getImpl()->getPitch(), 1.5f);

    manager.setCategoryVolume(1, 0.5f);
    manager.updateVolumes();
    EXPECT_FLOAT_EQ(changed.getImpl()->getVolume(), 12.5f);
    EXPECT_FLOAT_EQ(untouched.getImpl()->getVolume(), 50);
    manager.setMasterVolume(SoundManager::kFullVolume);
}

TEST_F(Sound, RegainingFocusResumesOnlyWhatItsLossPaused)
{
    SoundSource running;
    SoundSource held;
    SoundSource stoppedMeanwhile;
    for (SoundSource* source : {&running, &held, &stoppedMeanwhile})
        playLooping(*source);
    // A hold belongs to the source itself, so `resumeAll` must not lift it.
    held.hold();

    manager.pauseAll();
    step(1);
    EXPECT_FALSE(running.isPlaying());
    // Stopped during the pause, so resuming must not bring it back.
    stoppedMeanwhile.stop();
    manager.resumeAll();
    EXPECT_TRUE(running.isPlaying());
    EXPECT_FALSE(held.isPlaying());
    EXPECT_FALSE(stoppedMeanwhile.isPlaying());
}

TEST_F(Sound, FadesAreLinearAndEndWithTheirVoice)
{
    SoundSource source;
    source.setVolume(0.5f);
    source.attachEffect(std::make_unique<fx::FadeInEffect>(1000));
    EXPECT_EQ(source.getVolume(), 0.5f) << "without a voice a fade does not start";

    playLooping(source);
    source.attachEffect(std::make_unique<fx::FadeOutEffect>(1000));
    // Half of the fade from 0.5 leaves 0.25; the second half reaches zero, which stops the source
    // and gives up its voice.
    step(500);
    EXPECT_FLOAT_EQ(source.getVolume(), 0.25f);
    step(500);
    EXPECT_EQ(source.getImpl(), nullptr);

    source.play();
    // A fade of zero length takes effect on attachment: a fade-in jumps to full volume, and the
    // fade-out at the end of this test stops the source.
    source.attachEffect(std::make_unique<fx::FadeInEffect>(0));
    EXPECT_EQ(source.getVolume(), 1);
    source.attachEffect(std::make_unique<fx::FadeOutEffect>(100));
    // Stopping discards the running fade. If it survived, the step of 200 would finish its 100
    // milliseconds and silence the restarted source.
    source.stop();
    source.play();
    step(200);
    EXPECT_TRUE(source.isPlaying());
    source.attachEffect(std::make_unique<fx::FadeOutEffect>(0));
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(Sound, CrossfadeHandsOverToTheOtherSource)
{
    MusicMixer mixer;
    MusicSource& first = mixer.getCurrent();
    mixer.crossfade(makePiece("a.music"), 100);
    EXPECT_EQ(&mixer.getCurrent(), &first) << "with nothing playing it is a fade-in";
    // Completes the first fade-in, so the next crossfade starts from full volume.
    step(100);

    writeTone("b.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1);
    mixer.crossfade(resources.get<StreamedSoundResource>("b.flac"), 1000);
    MusicSource& second = mixer.getCurrent();
    // A quarter of the way through, the old piece is at 0.75 and the new one at 0.25. The old one
    // has stopped looping, the new one loops.
    step(250);
    EXPECT_FLOAT_EQ(first.getVolume(), 0.75f);
    EXPECT_FLOAT_EQ(second.getVolume(), 0.25f);
    EXPECT_FALSE(first.getLoop());
    step(750);
    EXPECT_FALSE(first.isPlaying());
    EXPECT_TRUE(second.isPlaying());
    EXPECT_TRUE(second.getLoop());
}

TEST_F(Sound, QuickCrossfadesLeaveTheNewestPiecePlaying)
{
    const MusicMixer::Piece pieces[] = {makePiece("a.music"), makePiece("b.music"), makePiece("c.music")};
    MusicMixer mixer;
    // Each crossfade starts when the one before is only a tenth done, so the mixer keeps reusing a
    // source that is still fading. The last round, 11 % 3 = 2, plays the third piece.
    for (int round = 0; round < 12; ++round) {
        mixer.crossfade(pieces[round % 3], 1000);
        step(100);
    }
    step(2000);
    EXPECT_TRUE(mixer.getCurrent().isPlaying());
    EXPECT_EQ(mixer.getCurrent().getVolume(), 1);
}

TEST_F(Sound, MusicIsAudibleAgainAfterAFadeOut)
{
    const MusicMixer::Piece piece = makePiece("a.music");
    MusicMixer mixer;
    // Fading out an idle mixer must leave nothing behind that would silence the next piece.
    mixer.fadeOut(100);
    mixer.play(piece);
    mixer.getCurrent().hold();
    // Fading out a held piece sets it playing again, so that the fade can run to its end.
    mixer.fadeOut(100);
    EXPECT_TRUE(mixer.getCurrent().isPlaying());
    step(100);
    EXPECT_FALSE(mixer.getCurrent().isPlaying());

    mixer.play(piece);
    // Reads the voice itself, since the fade had brought its volume down to zero.
    EXPECT_FLOAT_EQ(mixer.getCurrent().getImpl()->getVolume(), SoundManager::kFullVolume);
}

} // namespace
} // namespace kro::sound
