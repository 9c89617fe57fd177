#pragma once

namespace game {

/// Publishes what the scripts of both maps share: colours, vectors, brushes, sprites and tile transitions.
void registerScriptAPI();

} // namespace game
