/*
 * Keeps the settings, the pause mark and the effect that audio sources share, and passes them to
 * the object that `getImpl` returns. Setters store first and then call `applySettings`, so a
 * source with nothing to play on keeps its values for later. Construction and destruction enter
 * the source in the manager's list and remove it; the manager uses that list to reach the sources.
 */
#include "engine/sound/IAudioSource.h"

#include "engine/sound/SoundManager.h"
#include "engine/sound/fx/ISoundEffect.h"

#include <SFML/Audio/SoundSource.hpp>

#include <utility>

namespace kro::sound {

IAudioSource::IAudioSource()
{
    SoundManager::instance().m_sources.push_back(this);
}

IAudioSource::~IAudioSource()
{
    std::erase(SoundManager::instance().m_sources, this);
}

bool IAudioSource::isPlaying() const
{
    return getImpl() && getImpl()->getStatus() == sf::SoundSource::Playing;
}

void IAudioSource::pause()
{
    // The mark stays unset for a source that was not playing, so `resume` leaves it alone.
    if (!isPlaying())
        return;
    getImpl()->pause();
    m_isPaused = true;
}

// The mark is cleared in any case. While it is set there must be a playing object, because
// `getImpl` is not tested here; a derived class therefore calls `forgetPlayback` when it drops its
// voice or stream.
void IAudioSource::resume()
{
    // It may have been stopped or started anew in the meantime.
    if (std::exchange(m_isPaused, false) && getImpl()->getStatus() == sf::SoundSource::Paused)
        getImpl()->play();
}

void IAudioSource::hold()
{
    pause();
    // Without the mark, a later `resume` does nothing.
    m_isPaused = false;
}

// The effect must not be null.
void IAudioSource::attachEffect(std::unique_ptr<fx::ISoundEffect> effect)
{
    if (!getImpl())
        return;
    m_effect = std::move(effect);
    m_effect->start(*this);
    // The first step is taken at once rather than at the next frame, and an effect that is already
    // over is dropped here.
    updateEffect();
}

void IAudioSource::change(auto Settings::*setting, auto value)
{
    m_settings.*setting = value;
    applySettings();
}

void IAudioSource::setCategory(int category)
{
    change(&Settings::category, category);
}

void IAudioSource::setVolume(float volume)
{
    change(&Settings::volume, volume);
}

void IAudioSource::setPitch(float pitch)
{
    change(&Settings::pitch, pitch);
}

void IAudioSource::setLoop(bool loops)
{
    change(&Settings::loops, loops);
}

void IAudioSource::setRelativeToListener(bool isRelative)
{
    change(&Settings::isRelative, isRelative);
}

void IAudioSource::setPosition(float x, float y, float z)
{
    // All three are stored before a single application, so no half-changed position is handed on.
    m_settings.x = x;
    m_settings.y = y;
    m_settings.z = z;
    applySettings();
}

void IAudioSource::setMinDistance(float distance)
{
    change(&Settings::minDistance, distance);
}

void IAudioSource::setAttenuation(float attenuation)
{
    change(&Settings::attenuation, attenuation);
}

void IAudioSource::takeSettings(const IAudioSource& other)
{
    m_settings = other.m_settings;
    applySettings();
}

void IAudioSource::applySettings()
{
    sf::SoundSource* playing = getImpl();
    if (!playing)
        return;
    // The library refuses a volume that is negative or no number, and would keep that of the voice's last user.
    const float volume = SoundManager::instance().getMixedVolume(m_settings.category, m_settings.volume);
    playing->setVolume(volume > 0 ? volume : 0);
    playing->setRelativeToListener(m_settings.isRelative);
    playing->setPosition(m_settings.x, m_settings.y, m_settings.z);
    playing->setMinDistance(m_settings.minDistance);
    playing->setAttenuation(m_settings.attenuation);
    // The overrides use their voice or stream untested, so this must stay behind the null check
    // above.
    applyPitchAndLoop();
}

void IAudioSource::forgetPlayback()
{
    m_isPaused = false;
    m_effect.reset();
}

void IAudioSource::updateEffect()
{
    // Held here while it runs, since an effect that stops its source would otherwise destroy itself.
    if (auto effect = std::move(m_effect); effect && effect->update(*this))
        m_effect = std::move(effect);
}

} // namespace kro::sound
