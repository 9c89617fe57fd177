#pragma once

namespace game::settings {

/// Publishes the table "Settings" and the classes of the video mode and of the three settings records.
void registerSettingsAPI();

} // namespace game::settings
