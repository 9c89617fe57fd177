#pragma once

#include "engine/scene/layer/IEntityLayer.h"
#include "engine/tools/Hash.h"

namespace kro::scene::layer {

/// Keeps free-standing entities in a quad tree of fixed depth and renders those of the nodes in view.
///
/// An entity lives in the smallest node that holds its whole box. The root takes what lies outside the bounds, so its
/// own entities are rendered and picked wherever the view is.
class QuadTreeEntityLayer final : public IEntityLayer {
public:
    static constexpr std::uint64_t kClassKey = tools::hashString("QuadTreeEntityLayer");
    static constexpr int kMaxDepth = 8;

    /// A depth of 1, the least, is a root without children.
    QuadTreeEntityLayer(const Rect& bounds, int depth);
    /// An empty layer to read into: a bare root, of depth 0.
    explicit QuadTreeEntityLayer(Scene* scene);
    ~QuadTreeEntityLayer() override;

    [[nodiscard]] std::uint64_t getClassKey() const override { return kClassKey; }
    [[nodiscard]] const Rect& getBounds() const { return m_nodes.front().bounds; }
    [[nodiscard]] int getDepth() const { return m_depth; }

    bool add(entity::EntityPtr entity) override;
    /// As `add`, under a box of the caller's choice.
    bool insert(const entity::EntityPtr& entity, const Rect& box);
    [[nodiscard]] bool fits(const entity::IEntity& entity) const override;
    void collect(entity::EntityList& entities) const override;
    /// Among the boxes that touch the square of that radius; of equal depths, the first met.
    [[nodiscard]] entity::EntityPtr pick(vec2f point, float radius) const override;

    void render(render::RenderQueue& queue, const Rect& view) override;
    void clear() override;

    void serialize(io::IStream& stream) const override;
    void deserialize(io::IStream& stream) override;

private:
    struct Node {
        Rect bounds;
        entity::EntityList entities;
    };

    [[nodiscard]] entity::EntityList& getSlot(std::size_t slot) override { return m_nodes[slot].entities; }

    void build(const Rect& bounds, int depth);
    /// In the order of `collect`, which is the order in which their scripts hear of it.
    [[nodiscard]] entity::EntityList takeEntities();
    [[nodiscard]] std::size_t findNode(const Rect& box) const;
    [[nodiscard]] bool hasChildren(std::size_t node) const;

    /// Visits a node and then, depth first, the nodes below it that overlap the area, if one is given.
    template <class Order, class Visit>
    void visitNodes(std::size_t node, const Rect* area, const Order& order, const Visit& visit) const;

    /// Level by level, so the children of node n are 4n + 1 to 4n + 4.
    std::vector<Node> m_nodes;
    int m_depth = 0;
    entity::EntityList m_spareSnapshot;
    /// The scripts of the last entities cannot add more to a layer that is being destroyed.
    bool m_isClosed = false;
};

} // namespace kro::scene::layer
