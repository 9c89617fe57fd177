#pragma once

#include "engine/sound/fx/ISoundEffect.h"

#include <cstdint>

namespace kro::sound::fx {

/// A linear change of volume in real time. One without a positive duration is complete as soon as it starts.
class FadeEffect : public ISoundEffect {
public:
    explicit FadeEffect(std::int32_t milliseconds) : m_milliseconds(milliseconds) {}

    void start(IAudioSource& source) final;
    bool update(IAudioSource& source) final;

private:
    /// `progress` runs from 0 to 1.
    virtual void apply(IAudioSource& source, float progress, float startVolume) = 0;

    std::int32_t m_milliseconds;
    std::uint32_t m_startTime = 0;
    float m_startVolume = 0;
};

/// From silence to full volume, whatever the source's volume was.
class FadeInEffect final : public FadeEffect {
public:
    using FadeEffect::FadeEffect;

private:
    void apply(IAudioSource& source, float progress, float startVolume) override;
};

/// From the source's volume to silence, where the source stops.
class FadeOutEffect final : public FadeEffect {
public:
    using FadeEffect::FadeEffect;

private:
    void apply(IAudioSource& source, float progress, float startVolume) override;
};

} // namespace kro::sound::fx
