/*
 * Owns the pool of voices, knows the sources and mixes the volumes. The constructor creates the
 * voices and registers the resource types; from then on sources borrow voices and give them back.
 * `update` first advances the effects and then the sources, so a source that its effect has
 * stopped can be deleted in the same frame.
 */
#include "engine/sound/SoundManager.h"

#include "engine/resource/ResourceManager.h"
#include "engine/sound/IAudioSource.h"
#include "engine/sound/SoundResource.h"
#include "engine/sound/impl/SndFileReader.h"
#include "engine/sound/impl/SourceInterface.h"
#include "engine/tools/Log.h"

#include <AL/alc.h>
#include <SFML/Audio/Listener.hpp>

#include <cassert>

namespace kro::sound {

SoundManager::SoundManager()
{
    // The array starts at zero, which would silence everything.
    m_categoryVolumes.fill(1);
    impl::registerSndFileReader();
    // Before the factories are registered, since they capture the result of `hasDevice` by value.
    createVoices();

    auto& resources = resource::ResourceManager::instance();
    for (const char* extension : {"wav", "WAV", "aiff", "ogg", "OGG"})
        resources.registerFactory(extension, [canPlay = hasDevice()](std::string name) {
            return std::make_unique<SoundResource>(std::move(name), canPlay);
        });
    for (const char* extension : {"flac", "music"})
        resources.registerType<StreamedSoundResource>(extension);
}

SoundManager::~SoundManager()
{
    // Walks a copy, because a deleted source erases itself from the list.
    for (IAudioSource* source : std::vector(m_sources)) {
        if (source->isAutoRelease())
            delete source;
    }
    // Sources that are not auto-release must have been destroyed by their owners before this.
    assert(m_sources.empty());
}

void SoundManager::update()
{
    // An effect must not create or destroy a source here, as that would invalidate the iteration.
    for (IAudioSource* source : m_sources)
        source->updateEffect();

    // Backwards, because a source takes itself off the list.
    for (std::size_t index = m_sources.size(); index-- > 0;) {
        // If index 1 of 3 is deleted, the source from index 2, already visited, moves into its
        // place, and index 0 follows.
        if (!m_sources[index]->update())
            delete m_sources[index];
    }
}

void SoundManager::pauseAll()
{
    for (IAudioSource* source : m_sources)
        source->pause();
}

void SoundManager::resumeAll()
{
    for (IAudioSource* source : m_sources)
        source->resume();
}

float SoundManager::getMasterVolume() const
{
    return sf::Listener::getGlobalVolume();
}

void SoundManager::setMasterVolume(float volume)
{
    sf::Listener::setGlobalVolume(volume);
}

void SoundManager::updateVolumes()
{
    for (IAudioSource* source : m_sources)
        source->applySettings();
}

float SoundManager::getMixedVolume(int category, float volume) const
{
    // A category at 0.5, a master volume of 80 and a source at 0.5 give 20. A category out of
    // range throws.
    return getCategoryVolume(category) * getMasterVolume() * volume;
}

void SoundManager::setListenerPosition(float x, float y, float z)
{
    sf::Listener::setPosition(x, y, z);
}

tools::Handle<impl::SourceInterface> SoundManager::acquireVoice()
{
    if (m_freeVoices.empty())
        return nullptr;
    // The pool keeps ownership; the voice comes back through `releaseVoice`.
    impl::SourceInterface* voice = m_freeVoices.back();
    m_freeVoices.pop_back();
    return voice;
}

void SoundManager::releaseVoice(impl::SourceInterface& voice)
{
    m_freeVoices.push_back(&voice);
}

void SoundManager::createVoices()
{
    // The audio library opens the device with its first voice, and does not tell whether it could.
    const sf::Sound probe;
    // No context means no device: `m_voices` stays empty, which is what `hasDevice` reports.
    if (!alcGetCurrentContext()) {
        tools::logInfo("Sound", "No audio device was found. The game runs without sound.");
        return;
    }
    // `m_voices` owns the voices, and the free list only points to them.
    for (int count = 0; count < kVoiceCount; ++count)
        m_freeVoices.push_back(m_voices.emplace_back(std::make_unique<impl::SourceInterface>()).get());
}

} // namespace kro::sound
