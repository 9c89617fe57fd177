/*
 * Loads sounds whole into memory and checks that music files exist. Both kinds report a failure as
 * a critical error instead of returning a failed state.
 */
#include "engine/sound/SoundResource.h"

#include "engine/io/FileManager.h"
#include "engine/io/SFMLInterface.h"
#include "engine/tools/CriticalError.h"
#include "engine/tools/String.h"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/SoundBuffer.hpp>

namespace kro::sound {
namespace {

[[noreturn]] void failToOpen(const std::string& name)
{
    raiseCriticalError(tools::concat("Unable to open file \"", name, "\"."));
}

} // namespace

SoundResource::SoundResource(std::string name, bool canPlay) : IResource(std::move(name)), m_canPlay(canPlay)
{
}

// Defined here, where the buffer's type is complete.
SoundResource::~SoundResource() = default;

resource::ResourceState SoundResource::load()
{
    io::SFMLInterface stream = io::openSoundStream(getName());
    if (!stream.isOpen())
        failToOpen(getName());

    if (m_canPlay)
        m_buffer = std::make_unique<sf::SoundBuffer>();
    // Without a buffer, opening the file as sound still shows whether its format can be read, but
    // decodes no samples.
    if (!(m_buffer ? m_buffer->loadFromStream(stream) : sf::InputSoundFile().openFromStream(stream)))
        raiseCriticalError(tools::concat("Failed loading sound from file \"", getName(), "\" into buffer."));
    return resource::ResourceState::Loaded;
}

void SoundResource::unload()
{
    m_buffer.reset();
}

resource::ResourceState StreamedSoundResource::load()
{
    // Only existence is tested; a file that cannot be decoded is noticed when a MusicSource opens
    // it.
    if (!io::FileManager::instance().exists(getName()))
        failToOpen(getName());
    return resource::ResourceState::Loaded;
}

} // namespace kro::sound
