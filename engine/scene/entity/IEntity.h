#pragma once

#include "engine/scene/Rect.h"
#include "engine/tools/Flags.h"
#include "engine/tools/IntrusiveSmartPointer.h"
#include "engine/tools/WeakRef.h"

#include <cstdint>
#include <vector>

namespace kro::io {
class IStream;
}

namespace kro::render {
class Context;
class RenderQueue;
} // namespace kro::render

namespace kro::scene {
class ITile;
class Scene;
} // namespace kro::scene

namespace kro::scene::layer {
class IEntityLayer;
}

namespace kro::scene::entity {

/// The values are stored in files.
enum class EntityFlag : std::uint32_t {
    Alive = 0x1,
    Rendered = 0x4,
    RelativeDepth = 0x8,
    /// Rotation too.
    RelativePosition = 0x10,
    RelativeLevel = 0x20,
    Stored = 0x400,
    StoresChildren = 0x800,
    /// A quad tree keeps the entity in its root, which is rendered wherever the view is.
    StaysAtRoot = 0x1000,
    RendersChildren = 0x2000,
    /// An animation or an emission runs.
    Active = 0x100000,
    DepthFollowsY = 0x200000,
    ReplacedOnMove = 0x400000,
    /// For classes whose position is otherwise an offset from their tile.
    AbsolutePosition = 0x800000,
};

using EntityFlags = tools::Flags<EntityFlag>;

class IEntity;
using EntityPtr = tools::TIntrusiveSmartPointer<IEntity>;
using EntityList = std::vector<EntityPtr>;

/// Where a layer keeps an entity. Only the layers read and write it.
struct Placement {
    layer::IEntityLayer* layer = nullptr;
    /// The tile list or the tree node.
    std::size_t slot = 0;
    /// The terrain pass that drew the entity last.
    std::uint32_t drawnInPass = 0;
};

/// The base of everything that is placed in a layer.
///
/// A layer holds a reference to each of its entities, and one more while it calls them, so an entity may kill or move
/// itself or any other from `draw`, `render` and the hooks.
class IEntity : public tools::ReferenceCounter, public tools::Trackable {
public:
    static constexpr EntityFlags kDefaultFlags{
        EntityFlag::Alive,         EntityFlag::Rendered, EntityFlag::RelativeDepth,  EntityFlag::RelativePosition,
        EntityFlag::RelativeLevel, EntityFlag::Stored,   EntityFlag::StoresChildren, EntityFlag::RendersChildren,
        EntityFlag::Active};

    virtual ~IEntity();

    /// `tools::hashString` of the class's name.
    [[nodiscard]] virtual std::uint64_t getClassKey() const = 0;
    [[nodiscard]] virtual Rect getBoundingBox() const = 0;
    [[nodiscard]] virtual vec2f getSize() const = 0;
    /// A tile entity layer files the entity under this tile; without one, under the tile at its world position.
    [[nodiscard]] virtual ITile* getTile() const { return nullptr; }

    /// From a counter that starts at 1; a record that is read brings its own, and later ids lie above it.
    [[nodiscard]] std::uint32_t getId() const { return m_id; }

    [[nodiscard]] bool hasFlag(EntityFlag flag) const { return m_flags.has(flag); }
    void setFlag(EntityFlag flag, bool on = true) { m_flags.set(flag, on); }
    [[nodiscard]] bool isAlive() const { return hasFlag(EntityFlag::Alive); }
    [[nodiscard]] bool isActive() const { return hasFlag(EntityFlag::Active); }
    /// Calls `onActiveChanged` when that is a change.
    void setActive(bool isActive);

    /// Takes the entity out of its layer, which destroys it unless somebody else holds it.
    void kill();

    [[nodiscard]] vec2f getPosition() const { return m_position; }
    [[nodiscard]] virtual vec2f getWorldPosition() const;
    virtual void setPosition(vec2f position);
    /// Always updates the layer placement and never the depth, whatever the flags say.
    virtual void move(vec2f delta);

    /// In degrees.
    [[nodiscard]] float getRotation() const { return m_rotation; }
    [[nodiscard]] virtual float getWorldRotation() const;
    virtual void setRotation(float degrees) { m_rotation = degrees; }
    virtual void rotate(float degrees);

    /// Lower is further in front. Includes the parent's where the flags say so, as `getLevel` does.
    [[nodiscard]] virtual std::int32_t getDepth() const;
    void setDepth(std::int32_t depth) { m_depth = depth; }

    [[nodiscard]] std::int32_t getLevel() const;
    /// Calls `onLevelChanged`.
    void setLevel(std::int32_t level);

    /// Takes the child from its layer or its former parent. The entity itself and its ancestors are refused.
    void addChild(EntityPtr child);
    [[nodiscard]] const EntityList& getChildren() const { return m_children; }
    [[nodiscard]] IEntity* getParent() const { return m_parent; }

    [[nodiscard]] layer::IEntityLayer* getLayer() const { return m_placement.layer; }
    /// Lets the layer file the entity anew after its position, box or tile changed. Where the layer has no place for
    /// it any more, it is removed.
    void updateLayerPlacement();

    /// Draws at once: how the entities of a tile entity layer are shown.
    virtual void draw(render::Context& /*context*/) {}
    /// Queues render nodes: how the entities of a quad tree are shown.
    virtual void render(render::RenderQueue& /*queue*/) {}

    /// With the children, as far as the flags allow. The caller keeps the entity alive.
    void drawRecursive(render::Context& context);
    void renderRecursive(render::RenderQueue& queue);

    /// Whether `serialize` writes anything.
    [[nodiscard]] bool isStorable() const { return m_flags.has({EntityFlag::Alive, EntityFlag::Stored}); }
    void serialize(io::IStream& stream) const;
    /// False when the class rejects its data. Throws when the stream is damaged.
    bool deserialize(io::IStream& stream, Scene* scene);

protected:
    explicit IEntity(EntityFlags flags = kDefaultFlags);

    virtual void onPositionChanged() {}
    virtual void onLevelChanged() {}
    virtual void onLayerChanged() {}
    virtual void onActiveChanged() {}

    /// The class's own data, which follows the common record.
    virtual void serializeData(io::IStream& /*stream*/) const {}
    virtual bool deserializeData(io::IStream& /*stream*/, Scene* /*scene*/) { return true; }

private:
    friend layer::IEntityLayer;

    [[nodiscard]] const IEntity* getParentIf(EntityFlag relation) const;
    void finishMove(bool updatesPlacement);

    template <class Target>
    void showRecursive(void (IEntity::*show)(Target&), Target& target);

    void writeRecord(io::IStream& stream, int generation) const;
    bool readRecord(io::IStream& stream, Scene* scene, int generation);

    /// Reads a class key and makes an entity of that class.
    [[nodiscard]] static EntityPtr createStored(io::IStream& stream);

    static inline std::uint32_t s_nextId = 1;

    std::uint32_t m_id;
    EntityFlags m_flags;
    vec2f m_position{};
    float m_rotation = 0;
    std::int32_t m_depth = 0;
    std::int32_t m_level = 0;
    IEntity* m_parent = nullptr;
    EntityList m_children;
    Placement m_placement;
};

} // namespace kro::scene::entity
