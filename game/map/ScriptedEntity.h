#pragma once

#include "engine/scene/entity/IEntity.h"
#include "engine/script/ScriptBridge.h"
#include "game/map/Faction.h"
#include "game/map/SpriteStack.h"

namespace game {

/// An entity of either map that a script drives.
///
/// It ends the moment it leaves its layer for no other: by `kill`, or because the map is cleared or cut. "onFinish"
/// runs, its sprites and callbacks go, and from then on every WeakRef to it is null and every script function of it
/// raises an error. A smart pointer still keeps the empty shell, which `isAlive` tells apart. To move an entity to
/// another layer, add it there without removing it first.
class ScriptedEntity : public kro::scene::entity::IEntity,
                       public SpriteStack,
                       private kro::script::IScriptBridgeListener {
public:
    /// Loads the script and runs its "onInit". The entity must be in a layer, and may have ended when this returns.
    void setScript(std::string_view name);
    /// The entity as scripts see it, also after its end; null when its script did not load.
    [[nodiscard]] const kro::script::Table& getScriptTable() const { return m_scriptTable; }
    [[nodiscard]] bool isInitialized() const { return m_isInitialized; }

    [[nodiscard]] std::int32_t getFaction() const { return m_faction; }
    /// Empty until a faction is set.
    [[nodiscard]] FactionMask getFactionMask() const { return m_factionMask; }
    void setFaction(std::int32_t faction);

    [[nodiscard]] bool isDiscovered() const { return m_isDiscovered; }
    /// A change to true may run a script.
    void setDiscovered(bool isDiscovered);

    [[nodiscard]] bool isVisibleInFogOfWar() const { return m_isVisibleInFogOfWar; }
    void setVisibleInFogOfWar(bool isVisible) { m_isVisibleInFogOfWar = isVisible; }
    void setRenderCallbackEnabled(bool isEnabled) { m_isRenderCallbackEnabled = isEnabled; }

    [[nodiscard]] kro::vec2f getSize() const override { return {0, 0}; }
    void render(kro::render::RenderQueue& queue) override;

protected:
    ScriptedEntity(kro::scene::entity::EntityFlags flags, const Rules& rules);
    ~ScriptedEntity() override;

    /// Runs "onRender" if that is enabled. False when the entity did not survive it.
    [[nodiscard]] bool callOnRender();

    /// Binds the native functions and "CppInstance".
    virtual void registerScriptAPI(const kro::script::Table& table) = 0;
    /// Replaces the callbacks by those of the table; a null table has none. An override calls this one too.
    virtual void lookUpCallbacks(const kro::script::Table& table);

    /// After "onInit".
    virtual void onAfterInit() {}
    virtual void onDiscovered() {}
    /// After "onFinish": the time to let go of the map.
    virtual void onFinished() {}

private:
    void finish();

    void onLayerChanged() final;
    void onScriptLoaded(kro::script::ScriptBridge& bridge) final;
    void serializeData(kro::io::IStream& stream) const final { writeSprites(stream); }
    bool deserializeData(kro::io::IStream& stream, kro::scene::Scene* /*scene*/) final { return readSprites(stream); }

    kro::tools::TIntrusiveSmartPointer<kro::script::ScriptBridge> m_bridge;
    kro::script::Table m_scriptTable;
    kro::script::Function m_onFinish;
    kro::script::Function m_onRender;

    std::int32_t m_faction = 0;
    FactionMask m_factionMask = 0;
    bool m_isDiscovered = false;
    bool m_isVisibleInFogOfWar = true;
    bool m_isRenderCallbackEnabled = false;
    bool m_isInitialized = false;
    bool m_hasFinished = false;
};

} // namespace game
