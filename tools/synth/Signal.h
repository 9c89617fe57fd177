#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace synth {

constexpr int kSampleRate = 44100;

/// One channel of samples, nominally from -1 to 1.
using Signal = std::vector<float>;

[[nodiscard]] std::size_t toSamples(double seconds);

/// Samples a function of the time in seconds.
[[nodiscard]] Signal generate(double seconds, const std::function<double(double)>& valueAt);
/// White noise. Every run of the program draws the same numbers, so builds are repeatable.
[[nodiscard]] Signal noise(double seconds);
[[nodiscard]] double drawBetween(double min, double max);

/// Multiplies by a function of the time in seconds.
[[nodiscard]] Signal shape(Signal signal, const std::function<double(double)>& gainAt);
/// Linear ramps from and to silence.
[[nodiscard]] Signal fade(Signal signal, double inSeconds, double outSeconds);
/// Keeps a band around a centre frequency that may move; a higher `quality` makes the band narrower.
[[nodiscard]] Signal bandPass(Signal signal, const std::function<double(double)>& hertzAt, double quality);
[[nodiscard]] Signal lowPass(Signal signal, double hertz);

/// A mono or stereo recording onto which signals are mixed.
class Track {
public:
    /// What sounds beyond the end of a loop comes round to its start, so that it repeats without a seam.
    enum class Ending { Cut, Loop };

    Track(double seconds, std::size_t channels, Ending ending);

    /// `pan` runs from -1 (left) to 1 (right).
    void add(double atSeconds, const Signal& signal, double gain = 1, double pan = 0);
    void addReverb(double amount);
    /// The interleaved samples, scaled so that the loudest one is `peak`.
    [[nodiscard]] Signal master(double peak) const;

    [[nodiscard]] std::size_t getChannelCount() const { return m_channels.size(); }

private:
    std::vector<Signal> m_channels;
    Ending m_ending;
};

} // namespace synth
