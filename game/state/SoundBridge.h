#pragma once

#include "engine/sound/MusicMixer.h"
#include "engine/sound/SoundSource.h"
#include "engine/tools/Vector.h"
#include "engine/tools/WeakRef.h"

#include <string_view>

namespace game {

/// Publishes the tables "Sound" and "Music" and sets the default volumes of music, sounds and atmosphere.
///
/// A name that stands for no file, or for none of a known type, is a script error. That of another type of resource
/// plays nothing.
class SoundBridge final : public kro::tools::Trackable {
public:
    SoundBridge();

    /// For the game's own music, whose absence is a critical error.
    void fadeInMusic(std::string_view name, std::int32_t milliseconds);

private:
    /// The position that stands for "at the listener".
    static constexpr kro::vec2f kUnplaced{0, 0};

    // The bindings, in SoundApi.cpp.
    void registerMusicAPI();
    void registerSoundAPI();

    static kro::sound::MusicMixer::Piece fetchMusic(std::string_view name);
    static void playSound(std::string_view name, float volume, kro::vec2f position);
    void playAtmosphere(std::string_view name, float volume);

    kro::sound::MusicMixer m_mixer;
    kro::sound::SoundSource m_atmosphere;
};

} // namespace game
