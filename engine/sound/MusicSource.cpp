/*
 * Plays music from a file that is read during playback. `setResource` replaces the stream, and the
 * other methods act on it if there is one. Without a piece or a device there is no stream, and
 * playing does nothing.
 */
#include "engine/sound/MusicSource.h"

#include "engine/io/SFMLInterface.h"
#include "engine/sound/SoundManager.h"
#include "engine/tools/CriticalError.h"
#include "engine/tools/String.h"

#include <SFML/Audio/Music.hpp>

namespace kro::sound {

/// The music goes first, which ends the thread that reads the file.
struct MusicSource::Stream {
    io::SFMLInterface file;
    sf::Music music;
};

// Defined here, where `Stream` is complete, as its owning pointer requires.
MusicSource::MusicSource() = default;
MusicSource::~MusicSource() = default;

void MusicSource::setResource(tools::Handle<StreamedSoundResource> resource)
{
    forgetPlayback();
    // The old stream ends before the new one opens, so the two never play together.
    m_stream.reset();
    m_resource = std::move(resource);
    if (m_resource && SoundManager::instance().hasDevice())
        m_stream = open(m_resource->getName());
    // A new music object starts with the library's defaults.
    applySettings();
}

void MusicSource::copySettings(const MusicSource& other)
{
    setResource(other.m_resource);
    // After the new stream exists, so that the settings reach it.
    takeSettings(other);
}

void MusicSource::play()
{
    // Picks up category and master volumes changed since the last application.
    applySettings();
    if (m_stream)
        m_stream->music.play();
}

void MusicSource::stop()
{
    if (m_stream)
        m_stream->music.stop();
}

sf::SoundSource* MusicSource::getImpl() const
{
    return m_stream ? &m_stream->music : nullptr;
}

void MusicSource::applyPitchAndLoop()
{
    m_stream->music.setPitch(getPitch());
    // The streaming thread reads this flag without a lock, so it is only written when it changes.
    if (m_stream->music.getLoop() != getLoop())
        m_stream->music.setLoop(getLoop());
}

std::unique_ptr<MusicSource::Stream> MusicSource::open(const std::string& name)
{
    // On the heap, because the music keeps a pointer to the file, whose address must not change.
    auto stream = std::make_unique<Stream>();
    stream->file = io::openSoundStream(name);
    if (!stream->file.isOpen() || !stream->music.openFromStream(stream->file))
        raiseCriticalError(tools::concat("Failed opening streamed sound from file \"", name, "\"."));
    return stream;
}

} // namespace kro::sound
