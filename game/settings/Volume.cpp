/*
 * Reads and sets volumes as factors for a channel number, converting only the master's, which the
 * sound manager keeps on a scale of its own where kFullVolume is full.
 */
#include "game/settings/Volume.h"

#include "engine/sound/SoundManager.h"

#include <cmath>

namespace game::settings {

using kro::sound::SoundManager;

bool isSoundChannel(int channel)
{
    return channel >= kMasterChannel && channel < SoundManager::kCategoryCount;
}

float getSoundVolume(int channel)
{
    const SoundManager& sound = SoundManager::instance();
    return channel == kMasterChannel ? sound.getMasterVolume() / SoundManager::kFullVolume
                                     : sound.getCategoryVolume(channel);
}

void setSoundVolume(int channel, float volume)
{
    const float libraryVolume = volume * SoundManager::kFullVolume;
    // Testing the product also refuses a finite volume that overflows once scaled. An unchanged
    // volume skips the update of what is playing.
    if (!std::isfinite(libraryVolume) || volume == getSoundVolume(channel))
        return;

    SoundManager& sound = SoundManager::instance();
    if (channel == kMasterChannel)
        sound.setMasterVolume(libraryVolume);
    else
        sound.setCategoryVolume(channel, volume);
    sound.updateVolumes();
}

} // namespace game::settings
