#pragma once

#include "engine/scene/entity/Plane.h"

namespace game::tactical {

/// A passing effect. It advances when it is drawn and then ends itself, so its layer draws it wherever the view is.
/// Without a brush it shows nothing, and still ends.
class TimedSprite : public kro::scene::entity::Plane {
protected:
    explicit TimedSprite(kro::scene::Brush* brush);

    /// On the virtual clock, which scripts can also run backwards.
    [[nodiscard]] std::int64_t getAgeMs() const;
    [[nodiscard]] float getAgeSeconds() const;

    /// From invisible to opaque, and from opaque to invisible.
    void fadeIn(std::uint32_t milliseconds);
    void fadeOut(std::uint32_t milliseconds);

private:
    std::uint32_t m_createdMs;
    float m_createdSeconds;
};

/// Where the camera, if there is one, shows a point of the ground.
[[nodiscard]] kro::vec2f mirrorFor(const kro::render::ICamera* camera, kro::vec2f point);

} // namespace game::tactical
