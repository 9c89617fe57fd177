/*
 * Turns the real time since the start into a progress from 0 to 1, from which each kind of fade
 * sets the source's volume.
 */
#include "engine/sound/fx/Fade.h"

#include "engine/sound/IAudioSource.h"
#include "engine/time/TimeManager.h"

namespace kro::sound::fx {

void FadeEffect::start(IAudioSource& source)
{
    m_startTime = time::TimeManager::instance().getRealMilliseconds();
    m_startVolume = source.getVolume();
}

bool FadeEffect::update(IAudioSource& source)
{
    // Subtracts in 32 unsigned bits before it widens, so a fade may span the wrap of the clock:
    // from 4294967290 to 10 is 16 ms.
    const std::int64_t elapsed = time::TimeManager::instance().getRealMilliseconds() - m_startTime;
    const bool isRunning = elapsed < m_milliseconds;
    apply(source, isRunning ? static_cast<float>(elapsed) / static_cast<float>(m_milliseconds) : 1, m_startVolume);
    return isRunning;
}

void FadeInEffect::apply(IAudioSource& source, float progress, float)
{
    source.setVolume(progress);
}

void FadeOutEffect::apply(IAudioSource& source, float progress, float startVolume)
{
    source.setVolume((1 - progress) * startVolume);
    if (progress == 1)
        source.stop();
}

} // namespace kro::sound::fx
