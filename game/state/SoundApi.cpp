/*
 * Binds the script tables for music and for sounds to one SoundBridge. Functions that take a music
 * name resolve it with fetchMusic before the mixer sees it, so a bad name throws and leaves the
 * current music alone. The atmosphere functions all steer the one source that the bridge owns.
 */
#include "engine/script/binding/Binding.h"
#include "game/state/SoundBridge.h"

namespace game {

using namespace kro;

void SoundBridge::registerMusicAPI()
{
    script::bind(script::publishTable("Music"), *this)
        .function("play", [](SoundBridge& self, std::string_view name) { self.m_mixer.play(fetchMusic(name)); })
        .function("stop", [](SoundBridge& self) { self.m_mixer.getCurrent().stop(); })
        .function("pause", [](SoundBridge& self) { self.m_mixer.getCurrent().hold(); })
        .function("fadeIn", [](SoundBridge& self, std::string_view name,
                               int milliseconds) { self.m_mixer.fadeIn(fetchMusic(name), milliseconds); })
        .function("fadeOut", [](SoundBridge& self, int milliseconds) { self.m_mixer.fadeOut(milliseconds); })
        .function("crossfade", [](SoundBridge& self, std::string_view name,
                                  int milliseconds) { self.m_mixer.crossfade(fetchMusic(name), milliseconds); })
        .function("isPlaying", [](SoundBridge& self) { return self.m_mixer.getCurrent().isPlaying(); });
}

void SoundBridge::registerSoundAPI()
{
    // The shorter forms of "play" fill in volume 1 and kUnplaced, then end in the same playSound
    // as the full form. Resuming the atmosphere needs no name or volume, because the source keeps
    // both from playAtmosphere.
    script::bind(script::publishTable("Sound"), *this)
        .overloads(
            "play", [](std::string_view name) { playSound(name, 1, kUnplaced); },
            [](std::string_view name, float volume) { playSound(name, volume, kUnplaced); }, playSound)
        .function("playAtmosphere", &SoundBridge::playAtmosphere)
        .function("stopAtmosphere", [](SoundBridge& self) { self.m_atmosphere.stop(); })
        .function("pauseAtmosphere", [](SoundBridge& self) { self.m_atmosphere.hold(); })
        .function("resumeAtmosphere", [](SoundBridge& self) { self.m_atmosphere.play(); });
}

} // namespace game
