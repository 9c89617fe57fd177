#pragma once

#include "engine/sound/SoundManager.h"
#include "tests/scene/support/SceneWorld.h"
#include "tests/script/support/ScriptHost.h"

namespace test {

/// Gives a world that runs scripts the game's value classes, and the default data folder's pictures, brushes and tile
/// script.
void prepareForMaps(SceneWorld& world);

/// All that a map needs, without the user interface. Scripts get `assertVec(vector, x, y)` besides the usual
/// assertions.
class MapWorld : public SceneWorld {
public:
    static constexpr kro::vec2i kWindowSize{1024, 768};

    explicit MapWorld(kro::vec2i windowSize = kWindowSize);

    /// Writes "scripts/NAME.nut" with a class of that name and these members.
    void addScript(const std::string& name, std::string_view members);
    /// Lets that much time pass, then updates and draws the scenes.
    kro::render::Image frame(std::chrono::milliseconds duration = std::chrono::milliseconds(16));
    /// As if the pointer had moved to that pixel.
    void hover(kro::vec2i pixel);

private:
    kro::sound::SoundManager m_sounds;
    kro::script::ScriptManager m_scripts;
};

} // namespace test
