#pragma once

#include "engine/sound/IAudioSource.h"
#include "engine/sound/SoundResource.h"
#include "engine/tools/ObjectPool.h"

namespace kro::sound {

namespace impl {
class SourceInterface;
}

/// Plays a decoded sound on one of the manager's voices. When none is free it stays silent.
class SoundSource final : public IAudioSource, public tools::Pooled<SoundSource, 16, 8> {
public:
    /// A source that its creator owns.
    SoundSource();
    ~SoundSource() override;

    /// A source that the manager owns and deletes at the first update in which it does not play.
    [[nodiscard]] static SoundSource& createAutoRelease();

    /// Stops what plays.
    void setSound(tools::Handle<SoundResource> sound);

    void play() override;
    void stop() override;
    [[nodiscard]] bool isAutoRelease() const override { return m_isAutoRelease; }
    [[nodiscard]] sf::SoundSource* getImpl() const override;

private:
    void applyPitchAndLoop() override;
    bool update() override;

    // In this order, so that the voice lets go of the buffer before the loader may free it.
    tools::Handle<SoundResource> m_sound;
    tools::Handle<impl::SourceInterface> m_voice;
    bool m_isAutoRelease = false;
};

} // namespace kro::sound
