#pragma once

#include "tools/synth/Signal.h"

#include <string_view>

namespace synth {

/// Plays one note, held for `seconds`; the signal goes on for as long as the note rings.
using Instrument = Signal (*)(double hertz, double seconds);

[[nodiscard]] Signal harp(double hertz, double seconds);
[[nodiscard]] Signal flute(double hertz, double seconds);
[[nodiscard]] Signal strings(double hertz, double seconds);
[[nodiscard]] Signal bell(double hertz, double seconds);
[[nodiscard]] Signal drum(double hertz, double seconds);

/// A line of notes for one instrument.
struct Voice {
    Instrument instrument;
    double stepSeconds;
    double gain;
    double pan = 0;

    /// The score has one word for each step: a note such as "D4", "F#3" or "Bb2", a chord such as "D3+A3", "-" to hold
    /// the previous one, or "." for a rest. Bar lines "|" are only there for the eye.
    void play(Track& track, std::string_view score, double atSeconds = 0) const;
};

} // namespace synth
