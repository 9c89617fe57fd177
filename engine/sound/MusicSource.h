#pragma once

#include "engine/sound/IAudioSource.h"
#include "engine/sound/SoundResource.h"

namespace kro::sound {

/// Plays a file while reading it. The master pitch does not apply to it.
class MusicSource final : public IAudioSource {
public:
    MusicSource();
    ~MusicSource() override;

    /// Stops what plays and opens the new file, if any. One that cannot be opened is a critical error.
    void setResource(tools::Handle<StreamedSoundResource> resource);
    /// Takes the other's settings and its piece, with a file of its own.
    void copySettings(const MusicSource& other);

    void play() override;
    void stop() override;
    [[nodiscard]] sf::SoundSource* getImpl() const override;

private:
    struct Stream;

    void applyPitchAndLoop() override;
    [[nodiscard]] static std::unique_ptr<Stream> open(const std::string& name);

    tools::Handle<StreamedSoundResource> m_resource;
    std::unique_ptr<Stream> m_stream;
};

} // namespace kro::sound
