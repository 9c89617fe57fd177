#pragma once

namespace game::settings {

/// The other channels are the sound manager's categories.
constexpr int kMasterChannel = -1;

[[nodiscard]] bool isSoundChannel(int channel);

// Volumes are factors, 1 being full. Both need a valid channel.
[[nodiscard]] float getSoundVolume(int channel);
/// Brings what is playing up to date. A volume that is no finite number is ignored.
void setSoundVolume(int channel, float volume);

} // namespace game::settings
