#pragma once

#include "engine/scene/ITile.h"
#include "engine/scene/entity/IEntity.h"

#include <functional>
#include <ostream>

namespace glm {

template <class T>
void PrintTo(const vec<2, T>& point, std::ostream* out)
{
    *out << '(' << point.x << ", " << point.y << ')';
}

} // namespace glm

namespace test {

/// An entity that shows nothing and, like a scripted one, runs any code when it is shown and when it is destroyed.
struct Probe final : kro::scene::entity::IEntity {
    /// Its box reaches five units to every side.
    [[nodiscard]] static auto at(kro::vec2f position, std::int32_t depth = 0)
    {
        auto probe = kro::tools::makeIntrusive<Probe>();
        probe->setFlag(kro::scene::entity::EntityFlag::ReplacedOnMove);
        probe->setPosition(position);
        probe->setDepth(depth);
        return probe;
    }

    ~Probe() override
    {
        if (onDestroyed)
            onDestroyed();
    }

    [[nodiscard]] std::uint64_t getClassKey() const override { return 0; }
    [[nodiscard]] kro::vec2f getSize() const override { return {10, 10}; }
    [[nodiscard]] kro::scene::ITile* getTile() const override { return tile.get(); }

    [[nodiscard]] kro::scene::Rect getBoundingBox() const override
    {
        return kro::scene::Rect::around(getPosition(), getSize() / 2.0F);
    }

    void draw(kro::render::Context&) override { show(); }
    void render(kro::render::RenderQueue&) override { show(); }
    void onLayerChanged() override { ++layerChanges; }

    void show()
    {
        if (onShown)
            onShown();
        // After the callback, so that a sanitizer sees an entity that was freed under it.
        ++shownCount;
    }

    kro::tools::WeakRef<kro::scene::ITile> tile;
    std::function<void()> onShown;
    std::function<void()> onDestroyed;
    int shownCount = 0;
    int layerChanges = 0;
};

} // namespace test
