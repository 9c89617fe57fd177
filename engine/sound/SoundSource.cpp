/*
 * Plays a loaded sound on a voice borrowed from the manager. `play` acquires the voice, and
 * `stop`, or `update` once the sound has ended, gives it back.
 */
#include "engine/sound/SoundSource.h"

#include "engine/sound/SoundManager.h"
#include "engine/sound/impl/SourceInterface.h"

namespace kro::sound {

SoundSource::SoundSource() = default;
SoundSource::~SoundSource() = default;

SoundSource& SoundSource::createAutoRelease()
{
    // The manager's next update deletes it if it holds no voice, so it has to be played before
    // then.
    auto* source = new SoundSource;
    source->m_isAutoRelease = true;
    return *source;
}

void SoundSource::setSound(tools::Handle<SoundResource> sound)
{
    // The buffer is only set on a newly acquired voice, so the old one must go.
    stop();
    m_sound = std::move(sound);
}

void SoundSource::play()
{
    if (!m_sound || !m_sound->isLoaded())
        return;
    if (!m_voice) {
        m_voice = SoundManager::instance().acquireVoice();
        if (!m_voice)
            return;
        m_voice->getSound().setBuffer(*m_sound->getBuffer());
        // Overwrites what the voice's previous user left.
        applySettings();
    }
    m_voice->getSound().play();
}

void SoundSource::stop()
{
    forgetPlayback();
    m_voice.reset();
}

sf::SoundSource* SoundSource::getImpl() const
{
    return m_voice ? &m_voice->getSound() : nullptr;
}

void SoundSource::applyPitchAndLoop()
{
    m_voice->getSound().setPitch(SoundManager::instance().getMasterPitch() * getPitch());
    m_voice->getSound().setLoop(getLoop());
}

bool SoundSource::update()
{
    // A paused voice is not stopped and so is kept.
    if (m_voice && m_voice->getSound().getStatus() == sf::Sound::Stopped)
        stop();
    return m_voice || !m_isAutoRelease;
}

} // namespace kro::sound
