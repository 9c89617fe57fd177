#pragma once

#include "engine/scene/entity/Plane.h"

namespace game::tactical {

/// An icon for the effects layer that fades in, stays until it is dismissed, and then fades out and removes itself.
class FadeAndDieSprite final : public kro::scene::entity::Plane {
public:
    static constexpr std::uint64_t kClassKey = kro::tools::hashString("FadeAndDieSprite");

    /// The brush may be null.
    FadeAndDieSprite(kro::scene::Brush* brush, kro::vec2f position);

    [[nodiscard]] std::uint64_t getClassKey() const override { return kClassKey; }
    void dismiss();
    void render(kro::render::RenderQueue& queue) override;
};

} // namespace game::tactical
