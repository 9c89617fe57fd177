/*
 * Draws a frame with three value bars and rows of icons at a fixed offset from an entity. The
 * constructor sets colours and places, setValues swaps each bar's brush for one of the matching
 * length, and setIcons rebuilds the grid. Sprite offsets hold the layout, so render passes the
 * same position to all of them.
 */
#include "game/tactical/entity/EntityOverlay.h"

#include "engine/scene/SceneManager.h"
#include "engine/tools/Math.h"
#include "engine/tools/String.h"

#include <algorithm>
#include <cmath>

namespace game::tactical {

using namespace kro;

namespace {

constexpr vec2f kOverlayOffset{-1, 55};

constexpr std::int32_t kBarSteps = 12;
constexpr float kBarSpacing = 7;
constexpr color kSlate{0x70, 0x80, 0x90};
constexpr color kRed{0xB3, 0x1F, 0x1F};
constexpr std::array<color, EntityOverlay::kBarCount> kBarColors{kSlate, kSlate, kRed};

constexpr std::size_t kIconsPerRow = 4;
constexpr float kIconSpacing = 20;
constexpr vec2f kFirstIconOffset{-30, 57};

/// A game without overlay art draws none, and is not warned for each entity.
scene::Brush* findBrush(std::string_view name)
{
    return scene::SceneManager::instance().findBrush(tools::hashString(name));
}

scene::Brush* findBarBrush(std::int32_t steps)
{
    return findBrush(tools::concat("entityoverlay_bar_", steps));
}

// Sets Visible as well, which brings back a bar that setValues has hidden.
void show(scene::Sprite& sprite, scene::Brush* brush)
{
    sprite.setBrush(brush);
    sprite.setFlags({scene::SpriteFlag::Visible, scene::SpriteFlag::KeepUnmirrored});
}

} // namespace

EntityOverlay::EntityOverlay()
{
    show(m_bottom, findBrush("entityoverlay_bottom"));
    show(m_top, findBrush("entityoverlay_top"));
    for (std::size_t i = 0; i < kBarCount; ++i) {
        scene::Sprite& bar = m_bars[i];
        show(bar, findBarBrush(kBarSteps));
        bar.setColor(kBarColors[i]);
        // Has to follow show, as it builds on the offset that came with the brush. The bars lie at
        // 0, 7 and 14 below it.
        bar.setOffset(bar.getOffset() - vec2f(0, kBarSpacing * static_cast<float>(i)));
    }
}

void EntityOverlay::setValues(const std::array<float, kBarCount>& values)
{
    for (std::size_t i = 0; i < kBarCount; ++i) {
        scene::Sprite& bar = m_bars[i];
        // A value of 0.5 gives 6 steps and 1.3 is cut to 12. 0.04 rounds to 0, which hides the
        // bar, as do negative values.
        const std::int32_t steps = std::min(tools::toInt32(std::round(values[i] * kBarSteps)), kBarSteps);
        if (steps <= 0) {
            bar.setVisible(false);
            continue;
        }
        // A new brush would bring an offset of its own.
        const vec2f offset = bar.getOffset();
        show(bar, findBarBrush(steps));
        bar.setOffset(offset);
    }
}

void EntityOverlay::setIcons(std::span<const std::string> brushNames)
{
    // Fewer names than before drop the surplus icons.
    m_icons.resize(brushNames.size());
    for (std::size_t i = 0; i < brushNames.size(); ++i) {
        show(m_icons[i], scene::SceneManager::instance().getBrush(brushNames[i]));
        // Rows fill from the left and stack upwards: icon 5 is in column 1 of row 1, at (-10, 77).
        m_icons[i].setOffset(kFirstIconOffset + kIconSpacing * vec2f(i % kIconsPerRow, i / kIconsPerRow));
    }
}

void EntityOverlay::render(render::Context& context, vec2f entityPosition)
{
    const vec2f position = entityPosition + kOverlayOffset;
    // Later sprites cover earlier ones, so the top of the frame lies over the bars.
    m_bottom.draw(context, position);
    for (scene::Sprite& bar : m_bars)
        bar.draw(context, position);
    m_top.draw(context, position);
    for (scene::Sprite& icon : m_icons)
        icon.draw(context, position);
}

} // namespace game::tactical
