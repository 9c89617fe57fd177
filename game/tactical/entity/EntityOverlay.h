#pragma once

#include "engine/scene/Sprite.h"

#include <array>
#include <deque>
#include <span>
#include <string>

namespace game::tactical {

/// Three value bars in a frame and a grid of icons, above an entity. A flipped camera does not mirror them.
class EntityOverlay {
public:
    static constexpr std::size_t kBarCount = 3;

    /// The bars start full.
    EntityOverlay();

    /// Each from 0 to 1, shown in twelve steps.
    void setValues(const std::array<float, kBarCount>& values);
    void setIcons(std::span<const std::string> brushNames);
    void render(kro::render::Context& context, kro::vec2f entityPosition);

    [[nodiscard]] const std::array<kro::scene::Sprite, kBarCount>& getBars() const { return m_bars; }

private:
    kro::scene::Sprite m_bottom;
    std::array<kro::scene::Sprite, kBarCount> m_bars;
    kro::scene::Sprite m_top;
    std::deque<kro::scene::Sprite> m_icons;
};

} // namespace game::tactical
