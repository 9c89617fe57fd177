/*
 * Gives a freely placed entity a fixed box, 80 wide and 120 high around the origin, and looks up
 * its tile again whenever its position changes.
 */
#include "game/strategic/StrategicEntity.h"

#include "game/strategic/StrategicScene.h"

namespace game::strategic {

using namespace kro;

StrategicEntity::StrategicEntity() : ScriptedEntity(kDefaultFlags, {.logTag = "StrategicEntity"})
{
    setFlag(scene::entity::EntityFlag::ReplacedOnMove);
}

scene::Rect StrategicEntity::getBoundingBox() const
{
    constexpr vec2f kHalfSize{40, 60};
    return scene::Rect::around({0, 0}, kHalfSize);
}

void StrategicEntity::onPositionChanged()
{
    const StrategicScene& map = StrategicScene::instance();
    // The cast holds because StrategicScene::createTile makes nothing but WorldTile.
    m_tile = static_cast<WorldTile*>(map.findTile(map.worldToTile(getWorldPosition())));
}

} // namespace game::strategic
