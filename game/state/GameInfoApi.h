#pragma once

namespace game {

/// Publishes the table "GameInfo", which reads the platform's build information.
void registerGameInfoAPI();

} // namespace game
