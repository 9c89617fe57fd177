/*
 * Plays music through two sources, with `m_current` telling which one has the newest piece. A
 * crossfade leaves the old piece to fade out on its source and moves on to the other, where the
 * new one fades in.
 */
#include "engine/sound/MusicMixer.h"

#include "engine/sound/fx/Fade.h"

namespace kro::sound {

MusicMixer::MusicMixer()
{
    updateVolume();
    for (MusicSource& source : m_sources)
        source.setLoop(true);
}

void MusicMixer::play(Piece piece)
{
    fadeIn(std::move(piece), 0);
}

void MusicMixer::fadeIn(Piece piece, std::int32_t milliseconds)
{
    MusicSource& source = getCurrent();
    source.setResource(std::move(piece));
    // This has to follow `setResource`, which drops the effect and opens the stream that the new
    // one needs.
    source.attachEffect(std::make_unique<fx::FadeInEffect>(milliseconds));
    source.play();
}

void MusicMixer::fadeOut(std::int32_t milliseconds)
{
    MusicSource& source = getCurrent();
    if (!source.isPlaying())
        source.play();
    source.attachEffect(std::make_unique<fx::FadeOutEffect>(milliseconds));
}

void MusicMixer::crossfade(Piece piece, std::int32_t milliseconds)
{
    if (MusicSource& leaving = getCurrent(); leaving.isPlaying()) {
        m_current = 1 - m_current;
        getCurrent().copySettings(leaving);
        // Only after the copy, so that the new piece still loops.
        leaving.setLoop(false);
        leaving.attachEffect(std::make_unique<fx::FadeOutEffect>(milliseconds));
    }
    fadeIn(std::move(piece), milliseconds);
}

void MusicMixer::updateVolume()
{
    // Setting the category again makes each source fetch the current volumes.
    for (MusicSource& source : m_sources)
        source.setCategory(kCategory);
}

} // namespace kro::sound
