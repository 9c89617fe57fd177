#pragma once

#include "engine/scene/Sprite.h"
#include "engine/scene/entity/IEntity.h"
#include "engine/tools/Hash.h"

namespace kro::scene::entity {

/// An entity that shows one sprite at its world position.
class Plane : public IEntity {
public:
    static constexpr std::uint64_t kClassKey = tools::hashString("Plane");

    Plane();

    [[nodiscard]] Sprite& getSprite() { return m_sprite; }
    [[nodiscard]] const Sprite& getSprite() const { return m_sprite; }

    /// Bits by which the game tells kinds of ground detail apart. They are not stored.
    [[nodiscard]] std::uint32_t getDetailMask() const { return m_detailMask; }
    void setDetailMask(std::uint32_t mask) { m_detailMask = mask; }

    [[nodiscard]] std::uint64_t getClassKey() const override { return kClassKey; }
    /// Around the plane's own position, also when that is relative to a parent.
    [[nodiscard]] Rect getBoundingBox() const override { return m_sprite.getBoundingBox(getPosition()); }
    /// The brush's offset, which is all the size a plane reports.
    [[nodiscard]] vec2f getSize() const override;

    void draw(render::Context& context) override;
    void render(render::RenderQueue& queue) override;

protected:
    void serializeData(io::IStream& stream) const override;
    bool deserializeData(io::IStream& stream, Scene* scene) override;

private:
    std::uint32_t m_detailMask = 0;
    Sprite m_sprite{this};
};

} // namespace kro::scene::entity
