/*
 * Holds the scores of three looping pieces as text and plays them onto stereo tracks. Each
 * composer sets a step length, derives the verse and track lengths from it, repeats the
 * accompaniment at every verse and lays the melodies over chosen verses. Parts run at different
 * step lengths, so the words in a score times its step must come to the verse it fills. Nothing
 * checks this: one word too many or too few shifts that part against the others. Reverb is added
 * once all voices are in.
 */
#include "tools/synth/Instruments.h"
#include "tools/synth/Recordings.h"

namespace synth {
namespace {

constexpr std::size_t kStereo = 2;

/// A slow air in three-four time. The harp carries it alone, then the flute joins.
Track composeTitle()
{
    constexpr double kBeat = 0.86;
    // Eight bars of three beats, 20.64 seconds; the track holds two such verses.
    constexpr double kVerse = 24 * kBeat;
    Track track(2 * kVerse, kStereo, Track::Ending::Loop);

    // The harp's 48 half-beat words and the eight chords of three beats both fill exactly 24
    // beats.
    for (const double at : {0.0, kVerse}) {
        Voice{harp, kBeat / 2, 0.3, -0.35}.play(track,
                                                "D3 A3 D4 E4 F4 A3 | Bb2 F3 Bb3 D4 F4 D4 | F3 C4 F4 G4 A4 C4 | "
                                                "C3 G3 C4 D4 E4 G3 | G2 D3 G3 Bb3 D4 Bb3 | D3 A3 D4 E4 F4 A3 | "
                                                "Bb2 F3 Bb3 D4 F4 D4 | A2 E3 A3 C4 E4 C4",
                                                at);
        Voice{strings, 3 * kBeat, 0.11, 0.1}.play(
            track, "D2+A3+F4 Bb1+Bb3+F4 F2+A3+F4 C2+G3+E4 G2+Bb3+D4 D2+A3+F4 Bb1+Bb3+F4 A1+A3+E4", at);
    }
    // Eight notes of one bar each cover the first verse only; the flute takes over in the second.
    Voice{bell, 3 * kBeat, 0.1, 0.5}.play(track, "A5 F5 C6 G5 D5 A5 F5 E5");
    Voice{flute, kBeat / 2, 0.2, 0.3}.play(track,
                                           "A4 - D5 - - E5 | F5 - - - D5 - | C5 - F5 - - A5 | G5 - - - E5 - | "
                                           "D5 - G5 - - F5 | F5 - E5 - D5 - | D5 - - C5 Bb4 - | A4 - - - - .",
                                           kVerse);
    track.addReverb(0.55);
    return track;
}

/// A walking tune in six-eight time.
Track composeWorld()
{
    constexpr double kStep = 0.34;
    // Eight bars of six steps. Strings change once a bar, and the drum has two words a bar, 16 in
    // all.
    constexpr double kVerse = 48 * kStep;
    Track track(3 * kVerse, kStereo, Track::Ending::Loop);

    for (const double at : {0.0, kVerse, 2 * kVerse}) {
        Voice{harp, kStep, 0.28, -0.3}.play(track,
                                            "A2 E3 A3 C4 A3 E3 | G2 D3 G3 B3 G3 D3 | D3 A3 D4 F#4 D4 A3 | "
                                            "A2 E3 A3 C4 A3 E3 | C3 G3 C4 E4 C4 G3 | G2 D3 G3 B3 G3 D3 | "
                                            "E3 B3 E4 G4 E4 B3 | A2 E3 A3 B3 C4 E4",
                                            at);
        Voice{strings, 6 * kStep, 0.08}.play(track, "A2+E4 G2+D4 D2+D4 A2+C4 C3+E4 G2+D4 E2+B3 A2+C4", at);
        Voice{drum, 3 * kStep, 0.2, 0.2}.play(track, "A1 . A1 . A1 . A1 E2 A1 . A1 . A1 . A1 E2", at);
    }
    Voice{flute, kStep, 0.18, 0.35}.play(track,
                                         "E5 - - A5 - G5 | D5 - - B4 - D5 | F#5 - E5 D5 - F#5 | E5 - - - - . | "
                                         "G5 - - E5 - C5 | D5 - E5 B4 - G4 | B4 - C5 B4 - G4 | A4 - - - - .",
                                         kVerse);
    // The flute plays in the second verse and these 16 half-bar words fill the third, so the two
    // melodies take turns.
    Voice{bell, 3 * kStep, 0.1, 0.5}.play(track, "A5 E5 D5 . F#5 A5 E5 . G5 C6 B5 . G5 B5 A5 .", 2 * kVerse);
    track.addReverb(0.4);
    return track;
}

/// Drums and a low, restless figure under long calls of the flute.
Track composeBattle()
{
    constexpr double kStep = 0.28;
    // Four bars of eight steps, 8.96 seconds.
    constexpr double kVerse = 32 * kStep;
    constexpr int kVerses = 4;
    Track track(kVerses * kVerse, kStereo, Track::Ending::Loop);

    for (int verse = 0; verse < kVerses; ++verse) {
        const double at = verse * kVerse;
        Voice{drum, kStep, 0.5}.play(
            track, "D2 . . D2 . . A2 . | D2 . . D2 . D2 A2 . | D2 . . D2 . . A2 . | D2 . D2 . A2 A2 F2 F2", at);
        Voice{harp, kStep, 0.3, -0.4}.play(
            track,
            "D3 D3 A3 D3 F3 D3 A3 G3 | D3 D3 A3 D3 F3 D3 Bb3 A3 | Bb2 Bb2 F3 Bb2 D3 Bb2 F3 E3 | "
            "C3 C3 G3 C3 A2 A2 E3 C#3",
            at);
        // Each word lasts half a bar, and the dashes hold the first chord for two bars, the second
        // for one and the last two for half a bar each, following the harp's bass.
        Voice{strings, 4 * kStep, 0.13, 0.2}.play(track, "D2+A2+F3 - - - Bb1+F2+D3 - C2+G2+E3 A1+A2+E3", at);
    }
    // At two steps a word, the 32 words span two verses, so the flute enters halfway and plays to
    // the end of the loop.
    Voice{flute, 2 * kStep, 0.17, 0.4}.play(track,
                                            "D5 - - A4 | F5 - E5 D5 | F5 - - D5 | E5 - C#5 . | "
                                            "A5 - - F5 | G5 F5 E5 D5 | D5 - F5 - | E5 - A4 .",
                                            2 * kVerse);
    track.addReverb(0.3);
    return track;
}

} // namespace

Recordings getMusic()
{
    // The number beside each composer is the peak its finished track is mastered to.
    return {{"title", {composeTitle, 0.7}}, {"world", {composeWorld, 0.65}}, {"battle", {composeBattle, 0.75}}};
}

} // namespace synth
