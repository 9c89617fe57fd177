#pragma once

#include "engine/platform/VideoMode.h"

#include <functional>

namespace game::settings {

/// What a mode that a script sets means to the modules above this one. Called after the change, with the mode in force.
using VideoModeSet = std::function<void(const kro::VideoMode& mode)>;

/// Publishes the table "Settings" and the classes of the video mode and of the three settings records.
void registerSettingsAPI(VideoModeSet onVideoModeSet);

} // namespace game::settings
