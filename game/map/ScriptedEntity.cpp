/*
 * Ties the life of an entity to its script: loading looks up the callbacks and runs "onInit",
 * rendering may run "onRender", and losing the layer runs "onFinish". Script code can end the
 * entity during any of these calls, so the steps around them hold a reference or check the state
 * again afterwards.
 */
#include "game/map/ScriptedEntity.h"

#include "engine/script/ScriptManager.h"

namespace game {

using namespace kro;

ScriptedEntity::ScriptedEntity(scene::entity::EntityFlags flags, const Rules& rules)
    : IEntity(flags)
    , SpriteStack(*this, rules)
{
}

ScriptedEntity::~ScriptedEntity() = default;

void ScriptedEntity::setScript(std::string_view name)
{
    const scene::entity::EntityPtr pin = this;
    // The old table and callbacks go first, so none of them remains if the new script does not
    // load.
    m_scriptTable = {};
    lookUpCallbacks(m_scriptTable);

    const auto bridge = script::ScriptManager::instance().createBridge();
    m_bridge = bridge;
    bridge->addListener(*this);
    bridge->setScript(name);
}

void ScriptedEntity::onScriptLoaded(script::ScriptBridge& bridge)
{
    m_scriptTable = bridge.getClassTable();
    registerScriptAPI(bridge.getInstanceTable());
    // The instance's "create" has run by now, and may have cleared the map.
    if (m_hasFinished)
        return;

    // Has to come after the check above, or an entity that has ended would get back the callbacks
    // that finish took away.
    lookUpCallbacks(m_scriptTable);
    clearSprites();
    m_scriptTable.getFunction("onInit")();
    onAfterInit();
    m_isInitialized = true;
}

void ScriptedEntity::lookUpCallbacks(const script::Table& table)
{
    m_onFinish = table.getFunction("onFinish");
    m_onRender = table.getFunction("onRender");
}

void ScriptedEntity::onLayerChanged()
{
    // The flag is set before finish runs, so a second loss of the layer, even from within
    // "onFinish", does not end the entity twice.
    if (!getLayer() && !std::exchange(m_hasFinished, true))
        finish();
}

void ScriptedEntity::finish()
{
    const scene::entity::EntityPtr pin = this;
    setFlag(scene::entity::EntityFlag::Alive, false);
    m_onFinish();

    onFinished();
    revokeWeakRefs();
    clearSprites();
    lookUpCallbacks({});
}

void ScriptedEntity::setFaction(std::int32_t faction)
{
    m_faction = faction;
    m_factionMask = toFactionMask(faction);
}

void ScriptedEntity::setDiscovered(bool isDiscovered)
{
    // The new value is in place before the hook runs. Setting true again does nothing, and going
    // back to false is stored without a call.
    if (!std::exchange(m_isDiscovered, isDiscovered) && isDiscovered)
        onDiscovered();
}

bool ScriptedEntity::callOnRender()
{
    if (m_isRenderCallbackEnabled)
        m_onRender();
    return isAlive();
}

void ScriptedEntity::render(render::RenderQueue& queue)
{
    if (callOnRender())
        queueSprites(queue, getWorldPosition(), getDepth());
}

} // namespace game
