/*
 * Composes short effects and two looping backgrounds from filtered noise, pulsed sines and notes
 * played through Voice. Small helpers each make one signal, and a composer mixes them into a Track
 * of fixed length. Where a composer uses reverb, it adds it after the last sound. The table at the
 * end pairs each composer with its name and the peak that is later given to Track::master.
 */
#include "tools/synth/Instruments.h"
#include "tools/synth/Recordings.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kAtmosphereSeconds = 16;

/// Mono, because only mono sounds can be placed on the map.
Track makeEffect(double seconds)
{
    return {seconds, 1, Track::Ending::Cut};
}

/// A short, pitched burst of noise: a knock, a splash, a pebble.
Signal tap(double hertz, double seconds, double quality)
{
    // The decay is scaled to the length: any tap ends at exp(-6), about 0.25 % of its starting
    // level, so it stops without a click.
    return shape(bandPass(
                     noise(seconds), [=](double) { return hertz; }, quality),
                 [=](double t) { return std::exp(-6 * t / seconds); });
}

/// Air that rushes past, gliding from one pitch to another.
Signal whoosh(double fromHertz, double toHertz, double seconds)
{
    // The squared sine is zero at both ends and loudest halfway, where the pitch is midway between
    // the two.
    return shape(bandPass(
                     noise(seconds), [=](double t) { return std::lerp(fromHertz, toHertz, t / seconds); }, 2.5),
                 [=](double t) { return std::pow(std::sin(kPi * t / seconds), 2); });
}

/// A tone that is chopped into pulses, as frogs and crickets make it.
Signal trill(double hertz, double pulsesPerSecond, double seconds)
{
    // The even power keeps every pulse positive and the six narrows it, leaving gaps between
    // pulses. At 24 pulses per second, 0.3 seconds hold about seven, under one slow swell.
    return generate(seconds, [=](double t) {
        return std::sin(2 * kPi * hertz * t) * std::pow(std::sin(kPi * pulsesPerSecond * t), 6) *
               std::sin(kPi * t / seconds);
    });
}

// Calls make anew for each sound, so a maker that draws its own pitch gives a different one every
// time. Starts fall anywhere in the loop, up to its very end.
void scatter(Track& track, int count, const std::function<Signal()>& make, double gain)
{
    for (int i = 0; i < count; ++i) {
        const double at = drawBetween(0, kAtmosphereSeconds);
        const double level = gain * drawBetween(0.3, 1);
        const double pan = drawBetween(-0.9, 0.9);
        track.add(at, make(), level, pan);
    }
}

/// An endless hiss, different on each side; its end overlaps its start at constant power.
Track makeAtmosphere(const std::function<Signal(Signal)>& filter)
{
    constexpr double kOverlapSeconds = 2;
    Track track(kAtmosphereSeconds, 2, Track::Ending::Loop);
    // Gains are square roots because the powers of unrelated noise add up. Half a second into the
    // overlap the start has gain sqrt(0.25) and the tail, at 16.5 s, sqrt(0.75): the powers sum to
    // 1.
    const auto overlap = [](double t) {
        return std::sqrt(std::min({t, kAtmosphereSeconds + kOverlapSeconds - t, kOverlapSeconds}) / kOverlapSeconds);
    };
    for (const double pan : {-1, 1})
        track.add(0, shape(filter(noise(kAtmosphereSeconds + kOverlapSeconds)), overlap), 1, pan);
    return track;
}

Track composeMarsh()
{
    Track track = makeAtmosphere([](Signal hiss) {
        // The centre sways between 200 and 480 Hz once in 8 seconds. Two whole sways fill the
        // 16-second loop, so the tail has the same pitch as the start it overlaps; a broken number
        // of sways would be heard at the seam.
        const auto gust = [](double t) { return 340 + 140 * std::sin(4 * kPi * t / kAtmosphereSeconds); };
        return lowPass(bandPass(std::move(hiss), gust, 1.6), 900);
    });
    scatter(
        track, 14, [] { return trill(drawBetween(330, 520), 24, 0.3); }, 0.16);
    scatter(
        track, 36, [] { return trill(drawBetween(4100, 4500), 32, 0.16); }, 0.035);
    track.addReverb(0.3);
    return track;
}

Track composeRain()
{
    Track track = makeAtmosphere([](Signal hiss) { return lowPass(lowPass(std::move(hiss), 2400), 5000); });
    // 1100 drops in 16 seconds are about 69 per second, dense enough to blur into rain.
    scatter(
        track, 1100, [] { return tap(drawBetween(1400, 4200), 0.03, 7); }, 2.2);
    return track;
}

Track composeClick()
{
    Track track = makeEffect(0.12);
    track.add(0, tap(1500, 0.06, 9));
    // A held time of zero still sounds, since drum adds 0.4 seconds of its own.
    track.add(0, drum(520, 0), 0.04);
    return track;
}

Track composeStep()
{
    Track track = makeEffect(0.24);
    track.add(0, tap(260, 0.14, 1.5));
    track.add(0.04, whoosh(600, 1300, 0.13), 0.15);
    return track;
}

Track composeStrike()
{
    Track track = makeEffect(0.26);
    track.add(0, whoosh(500, 2400, 0.24));
    return track;
}

Track composeThrow()
{
    Track track = makeEffect(0.5);
    track.add(0, whoosh(1900, 450, 0.48));
    return track;
}

Track composeHit()
{
    Track track = makeEffect(0.4);
    track.add(0, drum(95, 0), 0.7);
    track.add(0, tap(1100, 0.16, 2), 2);
    return track;
}

Track composeCrumble()
{
    constexpr int kStones = 46;
    Track track = makeEffect(1.5);
    track.add(0, drum(55, 0.4), 0.8);
    for (int stone = 0; stone < kStones; ++stone) {
        const double progress = drawBetween(0, 1);
        // Squaring crowds the stones towards the start: progress 0.5 lands at 0.275 s, not 0.55 s.
        // Later stones are also quieter, with the gain falling from 2.99 to 0.39.
        track.add(1.1 * progress * progress, tap(drawBetween(250, 1700), 0.1, 4), 2.6 * (1.15 - progress));
    }
    track.addReverb(0.2);
    return track;
}

Track composeBeacon()
{
    Track track = makeEffect(3);
    track.add(0, whoosh(150, 900, 0.9), 2);
    // The last note starts at 0.45 + 3 * 0.11 = 0.78 s and rings for 2.11 s, so it just ends
    // within the 3-second track.
    Voice{bell, 0.11, 0.3}.play(track, "D5 A5 D6 F#6", 0.45);
    track.addReverb(0.5);
    return track;
}

Track composeTurn()
{
    Track track = makeEffect(1.6);
    Voice{harp, 0.12, 1}.play(track, "A4 D5");
    track.addReverb(0.3);
    return track;
}

Track composeVictory()
{
    Track track = makeEffect(4);
    Voice{harp, 0.11, 0.5}.play(track, "D3 A3 D4 F#4 A4 D5");
    // One flute step lasts two harp steps, so after the opening rest the flute enters together
    // with the harp's third note.
    Voice{flute, 0.22, 0.4}.play(track, ". A4 D5 E5 F#5 - A5 - - - -");
    Voice{strings, 2, 0.2}.play(track, "D3+A3+F#4");
    track.addReverb(0.5);
    return track;
}

Track composeDefeat()
{
    Track track = makeEffect(4.5);
    // The second stroke comes at 2 s, just as the flute below reaches its long D4 on step 4 of
    // half a second.
    Voice{drum, 1, 0.7}.play(track, "D2 . A1");
    Voice{flute, 0.5, 0.3}.play(track, "A4 G4 F4 E4 D4 - -");
    Voice{strings, 1.5, 0.2}.play(track, "G2+Bb3 D2+F3");
    track.addReverb(0.5);
    return track;
}

} // namespace

Recordings getEffects()
{
    return {
        {"marsh", {composeMarsh, 0.8}}, {"rain", {composeRain, 0.8}},       {"click", {composeClick, 0.35}},
        {"step", {composeStep, 0.35}},  {"strike", {composeStrike, 0.55}},  {"throw", {composeThrow, 0.5}},
        {"hit", {composeHit, 0.8}},     {"crumble", {composeCrumble, 0.8}}, {"beacon", {composeBeacon, 0.7}},
        {"turn", {composeTurn, 0.35}},  {"victory", {composeVictory, 0.7}}, {"defeat", {composeDefeat, 0.7}},
    };
}

} // namespace synth
