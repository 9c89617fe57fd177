#pragma once

#include "engine/sound/SoundManager.h"
#include "engine/tools/ReferenceCounter.h"

#include <SFML/Audio/Sound.hpp>

namespace kro::sound::impl {

/// A voice: plays one decoded sound at a time, and goes back to the manager with its last handle.
class SourceInterface final : public tools::ReferenceCounterEx {
public:
    [[nodiscard]] sf::Sound& getSound() { return m_sound; }

    void onLastRelease() override
    {
        m_sound.resetBuffer();
        SoundManager::instance().releaseVoice(*this);
    }

private:
    sf::Sound m_sound;
};

} // namespace kro::sound::impl
