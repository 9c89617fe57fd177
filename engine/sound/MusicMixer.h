#pragma once

#include "engine/sound/MusicSource.h"

#include <array>
#include <cstdint>

namespace kro::sound {

/// Two looping music sources, so that one piece can fade out while the next fades in.
class MusicMixer {
public:
    using Piece = tools::Handle<StreamedSoundResource>;

    static constexpr int kCategory = 0;

    MusicMixer();

    /// The source of the newest piece.
    [[nodiscard]] MusicSource& getCurrent() { return m_sources[m_current]; }

    /// At full volume, whatever a fade has left.
    void play(Piece piece);
    void fadeIn(Piece piece, std::int32_t milliseconds);
    /// A piece that is paused or stopped plays for the length of the fade.
    void fadeOut(std::int32_t milliseconds);
    /// While nothing plays, the same as `fadeIn`.
    void crossfade(Piece piece, std::int32_t milliseconds);
    void updateVolume();

private:
    std::array<MusicSource, 2> m_sources;
    std::size_t m_current = 0;
};

} // namespace kro::sound
