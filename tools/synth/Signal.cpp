/*
 * Builds sound by passing sample buffers by value through small generators and filters, then
 * mixing them into a track. The time-based helpers all rest on shape, which hands a callback the
 * time of each sample. A track collects signals through add, gets its echoes from addReverb and is
 * scaled and interleaved by master, which leaves it unchanged. Reverb works on what has been mixed
 * so far, so signals added after it stay dry.
 */
#include "tools/synth/Signal.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace synth {
namespace {

constexpr double kPi = std::numbers::pi;

double toSeconds(std::size_t samples)
{
    return static_cast<double>(samples) / kSampleRate;
}

/// Echoes that grow duller with each round, as they do off soft ground.
void addEchoes(Signal& wet, const Signal& dry, std::size_t delay, int passes)
{
    constexpr float kFeedback = 0.86f;
    constexpr float kBrightness = 0.6f;
    // A ring of `delay` samples: each slot is read before it is overwritten, so it yields what
    // went in `delay` samples earlier. With 1433 the first echo comes after about 32 ms.
    Signal line(delay);
    float damped = 0;
    std::size_t at = 0;
    for (int pass = 1; pass <= passes; ++pass) {
        for (std::size_t i = 0; i < dry.size(); ++i, at = (at + 1) % delay) {
            if (pass == passes)
                wet[i] += line[at];
            // The smoothing sits inside the feedback path, so each round loses more treble, and
            // the feedback below 1 makes the echoes die away.
            damped += (line[at] - damped) * kBrightness;
            line[at] = dry[i] + damped * kFeedback;
        }
    }
}

} // namespace

std::size_t toSamples(double seconds)
{
    return static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

Signal generate(double seconds, const std::function<double(double)>& valueAt)
{
    return shape(Signal(toSamples(seconds), 1), valueAt);
}

Signal noise(double seconds)
{
    return generate(seconds, [](double) { return drawBetween(-1, 1); });
}

double drawBetween(double min, double max)
{
    // One generator serves all callers, so an added or reordered draw changes every later one.
    static std::minstd_rand generator;
    return min + (max - min) * static_cast<double>(generator()) / std::minstd_rand::max();
}

Signal shape(Signal signal, const std::function<double(double)>& gainAt)
{
    for (std::size_t i = 0; i < signal.size(); ++i)
        signal[i] *= static_cast<float>(gainAt(toSeconds(i)));
    return signal;
}

Signal fade(Signal signal, double inSeconds, double outSeconds)
{
    const double length = toSeconds(signal.size());
    return shape(std::move(signal), [=](double t) {
        // The lowest ramp wins, so short signals with overlapping ramps never reach full level.
        return std::min({t / inSeconds, (length - t) / outSeconds, 1.0});
    });
}

Signal bandPass(Signal signal, const std::function<double(double)>& hertzAt, double quality)
{
    double low = 0;
    double band = 0;
    for (std::size_t i = 0; i < signal.size(); ++i) {
        const double step = 2 * std::sin(kPi * hertzAt(toSeconds(i)) / kSampleRate);
        // `low` must move first, since `band` is then computed from its new value. Dividing the
        // output by `quality` keeps the level at the centre frequency about the same however
        // narrow the band.
        low += step * band;
        band += step * (signal[i] - low - band / quality);
        signal[i] = static_cast<float>(band / quality);
    }
    return signal;
}

Signal lowPass(Signal signal, double hertz)
{
    const auto step = static_cast<float>(1 - std::exp(-2 * kPi * hertz / kSampleRate));
    float level = 0;
    for (float& sample : signal)
        sample = level += (sample - level) * step;
    return signal;
}

Track::Track(double seconds, std::size_t channels, Ending ending)
    : m_channels(channels, Signal(toSamples(seconds)))
    , m_ending(ending)
{
}

void Track::add(double atSeconds, const Signal& signal, double gain, double pan)
{
    const std::size_t start = toSamples(atSeconds);
    for (std::size_t side = 0; side < m_channels.size(); ++side) {
        Signal& channel = m_channels[side];
        // Square roots keep the summed power of two sides constant: pan 0 gives each about 0.707,
        // pan -1 gives 1 and 0.
        const auto level = static_cast<float>(gain * std::sqrt((side == 0 ? 1 - pan : 1 + pan) / 2));
        // In a one-second loop, a signal starting at 0.9 s has its sample 4410 land on index 0.
        // With Cut the bound stops it there instead.
        for (std::size_t i = 0; i < signal.size() && (m_ending == Ending::Loop || start + i < channel.size()); ++i)
            channel[(start + i) % channel.size()] += signal[i] * level;
    }
}

void Track::addReverb(double amount)
{
    // Primes, so that the echoes never line up; the two sides differ, which gives width.
    constexpr std::size_t kDelays[][4] = {{1433, 1777, 2111, 2549}, {1523, 1861, 2203, 2467}};
    // The first pass over a loop only fills the echoes with its end.
    const int passes = m_ending == Ending::Loop ? 2 : 1;

    for (std::size_t side = 0; side < m_channels.size(); ++side) {
        Signal& dry = m_channels[side];
        // Echoes gather apart from the dry channel, because all four delays must read it
        // unaltered.
        Signal wet(dry.size());
        for (const std::size_t delay : kDelays[side])
            addEchoes(wet, dry, delay, passes);
        const auto level = static_cast<float>(amount / std::size(kDelays[side]));
        std::ranges::transform(dry, wet, dry.begin(), [level](float a, float b) { return a + b * level; });
    }
}

Signal Track::master(double peak) const
{
    constexpr double kClickGuardSeconds = 0.001;
    constexpr double kTailSeconds = 0.03;

    Signal samples(m_channels.size() * m_channels.front().size());
    for (std::size_t side = 0; side < m_channels.size(); ++side) {
        // Fading comes before interleaving, as shape counts one sample per time step, and before
        // the peak is measured.
        const Signal channel =
            m_ending == Ending::Cut ? fade(m_channels[side], kClickGuardSeconds, kTailSeconds) : m_channels[side];
        for (std::size_t i = 0; i < channel.size(); ++i)
            samples[i * m_channels.size() + side] = channel[i];
    }
    const auto [lowest, highest] = std::ranges::minmax(samples);
    // One gain for all channels preserves the stereo balance. Extremes of -0.5 and 0.25 with a
    // peak of 0.9 give 1.8.
    const double gain = peak / std::max(-lowest, highest);
    return shape(std::move(samples), [gain](double) { return gain; });
}

} // namespace synth
