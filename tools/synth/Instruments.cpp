/*
 * Turns written scores into sound. Voice::play splits a score into words, works out when each note
 * starts and how long it is held, converts its name to a frequency and adds the instrument's
 * signal to the track. Harp, strings and bell are sums of sines, while flute and drum mix a
 * computed tone with filtered noise. Each instrument lengthens the held time by a tail of its own
 * and fades the result, so notes overlap the steps after them.
 */
#include "tools/synth/Instruments.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <sstream>
#include <string>

namespace synth {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;

struct Partial {
    // A multiple of the note's frequency. It need not be whole.
    double ratio;
    double gain;
    double decayPerSecond = 0;
};

/// A sum of decaying sines. Each is a rotating phasor, which costs one multiplication for each sample.
Signal ring(double hertz, double seconds, std::initializer_list<Partial> partials)
{
    Signal signal(toSamples(seconds));
    for (const Partial& partial : partials) {
        // One sample's change as a complex factor: its size is the decay and its angle the turn.
        const std::complex<double> step =
            std::exp(std::complex(-partial.decayPerSecond, kTurn * hertz * partial.ratio) / double{kSampleRate});
        // Starting on the real axis makes the first imaginary part, and so the first sample, zero.
        std::complex<double> phasor = partial.gain;
        for (float& sample : signal) {
            sample += static_cast<float>(phasor.imag());
            phasor *= step;
        }
    }
    return signal;
}

double toHertz(const std::string& note)
{
    // A letter's index is its distance from C in semitones; the dots stand for the black keys.
    constexpr std::string_view kScale = "C.D.EF.G.A.B";
    constexpr int kSemitones = 12;
    constexpr int kTuningKey = 4 * kSemitones + 9;
    constexpr double kTuningHertz = 440;

    const int accidental = (note[1] == '#') - (note[1] == 'b');
    // Expects a capital letter, an optional "#" or "b" and a one-digit octave. "Bb2" gives 2 * 12
    // + 11 - 1 = 34, which is 23 semitones below A4 at key 57, or about 116.5 Hz.
    const int key = (note.back() - '0') * kSemitones + static_cast<int>(kScale.find(note[0])) + accidental;
    return kTuningHertz * std::exp2(static_cast<double>(key - kTuningKey) / kSemitones);
}

std::vector<std::string> split(std::string_view text, char separator)
{
    std::istringstream stream{std::string(text)};
    std::vector<std::string> words;
    for (std::string word; std::getline(stream, word, separator);) {
        // Bar lines are dropped before steps are counted, so they take no time.
        if (!word.empty() && word != "|")
            words.push_back(word);
    }
    return words;
}

} // namespace

Signal harp(double hertz, double seconds)
{
    // Higher partials die away faster, so the note is bright when plucked and then mellows.
    return fade(ring(hertz, seconds + 1.4, {{1, 1, 2.2}, {2, 0.45, 3.6}, {3, 0.2, 6}, {4, 0.1, 9}, {5, 0.05, 14}}),
                0.003, 0.4);
}

Signal flute(double hertz, double seconds)
{
    // Must last as long as the tone below, which reads one breath sample for each of its own.
    const Signal breath = bandPass(
        noise(seconds + 0.15), [hertz](double) { return 2 * hertz; }, 6);
    // Phase is summed up sample by sample, so the changing pitch never makes the wave jump. The
    // vibrato, five sways a second, grows over the first second to 0.5 %, or 2.2 Hz either way at
    // 440 Hz.
    const auto tone = [&, phase = 0.0, i = std::size_t{0}](double t) mutable {
        const double vibrato = 0.005 * std::min(t, 1.0) * std::sin(kTurn * 5 * t);
        phase += kTurn * hertz * (1 + vibrato) / kSampleRate;
        return std::sin(phase) + 0.22 * std::sin(2 * phase) + 0.07 * std::sin(3 * phase) + 0.5 * breath[i++];
    };
    return fade(generate(seconds + 0.15, tone), 0.08, 0.25);
}

// At 440 Hz the first pair lies 1.32 Hz apart and so swells a little more than once a second.
Signal strings(double hertz, double seconds)
{
    // Slightly mistuned pairs beat against each other like a section of players.
    return fade(ring(hertz, seconds + 1,
                     {{1, 0.6}, {1.003, 0.3}, {1.998, 0.3}, {2.005, 0.2}, {3.002, 0.15}, {2.993, 0.1}, {4.004, 0.06}}),
                0.9, 1.2);
}

Signal bell(double hertz, double seconds)
{
    return fade(ring(hertz, seconds + 2, {{1, 1, 1.6}, {2.01, 0.35, 2.4}, {2.76, 0.25, 4}, {5.4, 0.1, 8}}), 0.002, 0.8);
}

Signal drum(double hertz, double seconds)
{
    const Signal skin = lowPass(noise(seconds + 0.4), 8 * hertz);
    // The extra term raises the starting pitch to 1.9 times hertz, and it soon settles: a 95 Hz
    // drum begins at about 180 Hz. The noise decays five times as fast as the tone, leaving only a
    // slap at the front.
    const auto stroke = [&, i = std::size_t{0}](double t) mutable {
        // The skin is tightest, and so highest, at the moment of the stroke.
        const double turns = hertz * (t + 0.03 * (1 - std::exp(-30 * t)));
        return std::sin(kTurn * turns) * std::exp(-9 * t) + 2 * skin[i++] * std::exp(-45 * t);
    };
    return fade(generate(seconds + 0.4, stroke), 0.001, 0.1);
}

void Voice::play(Track& track, std::string_view score, double atSeconds) const
{
    const std::vector<std::string> words = split(score, ' ');
    for (std::size_t step = 0; step < words.size(); ++step) {
        if (words[step] == "-" || words[step] == ".")
            continue;
        // "F#5 - A5" gives the first note two steps. The outer loop still passes over the dash, so
        // the next note starts on time.
        std::size_t length = 1;
        while (step + length < words.size() && words[step + length] == "-")
            ++length;
        // No player strikes twice alike.
        const double touch = drawBetween(0.82, 1);
        // Touch is drawn once per word, so the notes of a chord are struck equally hard.
        for (const std::string& note : split(words[step], '+'))
            track.add(atSeconds + static_cast<double>(step) * stepSeconds,
                      instrument(toHertz(note), static_cast<double>(length) * stepSeconds), gain * touch, pan);
    }
}

} // namespace synth
