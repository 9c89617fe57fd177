#pragma once

namespace kro::sound {

class IAudioSource;

namespace fx {

/// Changes a source over time. The source owns it.
class ISoundEffect {
public:
    virtual ~ISoundEffect() = default;

    virtual void start(IAudioSource& source) = 0;
    /// Once per frame; false when the effect is over.
    virtual bool update(IAudioSource& source) = 0;
};

} // namespace fx
} // namespace kro::sound
