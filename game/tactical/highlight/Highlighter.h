#pragma once

#include "engine/scene/layer/DrawableTile.h"
#include "engine/script/binding/Function.h"
#include "game/tactical/entity/Entity.h"

namespace game::tactical {

class FadeAndDieSprite;

/// What the highlighter needs to know of a skill.
struct Skill {
    /// Is given the user's tile and another, and answers whether that one is a valid target.
    kro::script::Function onVerifyTarget;
    std::int32_t minRange = 0;
    std::int32_t maxRange = 0;
    bool isRanged = false;
};

/// Colours tiles and puts icons on the map. Both add up until they are cleared.
class Highlighter : public kro::tools::Trackable {
public:
    /// Publishes the class "TacticalHighlighter".
    static void registerScriptAPI();

    /// Marks the tiles on which the player sees a unit of those factions hold a zone of control.
    void highlightZoneOfControl(FactionMask hostile);
    /// Marks the tiles in range that the latest field of view saw. A shot carries one tile further for each level that
    /// it goes down; anything else reaches one level up or down. Runs scripts, and stops when the user is gone.
    void highlightRangeOfSkill(const Skill& skill, Entity& user);
    /// An unknown brush is logged and shows nothing.
    void addOverlayIcon(std::string_view brushName, kro::vec2f position);

    void clearHighlights();
    /// The icons fade away.
    void clearOverlayIcons();
    void clear();

private:
    void mark(const Tile& tile, kro::scene::layer::TileHighlight highlight);

    /// Scripts clear every frame, which then need not go over the whole map.
    bool m_isActive = false;
    std::vector<kro::tools::WeakRef<FadeAndDieSprite>> m_icons;
};

} // namespace game::tactical
