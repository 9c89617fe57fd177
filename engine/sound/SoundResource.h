#pragma once

#include "engine/resource/IResource.h"

#include <memory>

namespace sf {
class SoundBuffer;
}

namespace kro::sound {

/// A whole sound, decoded into memory. A file that is missing or cannot be decoded is a critical error.
class SoundResource final : public resource::IResource {
public:
    /// Without a device to play it on, the file is only checked.
    SoundResource(std::string name, bool canPlay);
    ~SoundResource() override;

    /// Null while unloaded, and without a device.
    [[nodiscard]] const sf::SoundBuffer* getBuffer() const { return m_buffer.get(); }

    [[nodiscard]] resource::ResourceFlags getFlags() const override { return {}; }
    resource::ResourceState load() override;
    void unload() override;

private:
    bool m_canPlay;
    std::unique_ptr<sf::SoundBuffer> m_buffer;
};

/// Stands for a music file, which a MusicSource reads while it plays. A missing file is a critical error.
class StreamedSoundResource final : public resource::IResource {
public:
    explicit StreamedSoundResource(std::string name) : IResource(std::move(name)) {}

    [[nodiscard]] resource::ResourceFlags getFlags() const override { return {}; }
    resource::ResourceState load() override;
    void unload() override {}
};

} // namespace kro::sound
