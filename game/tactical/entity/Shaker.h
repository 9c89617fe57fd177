#pragma once

#include "game/tactical/entity/Entity.h"

namespace game::tactical {

/// Scripts know the values.
enum class ShakeType { Jump, KnockBack, Dodge };

/// What some of an entity's sprites look like at the height of a shake. Each default leaves its part alone.
struct ShakeLook {
    SpriteLook peak;
    bool changesHighlight = false;
    SpriteMask sprites = 0;

    [[nodiscard]] bool changesColor() const { return peak.tint != kro::color{}; }
    [[nodiscard]] bool changesSaturation() const { return peak.saturation != 1; }
    [[nodiscard]] bool changesAnything() const { return changesColor() || changesHighlight || changesSaturation(); }
};

/// Moves entities a few pixels out and back, on the virtual clock, to show what happens to them. It runs no script.
class Shaker : public kro::tools::Trackable {
public:
    /// Publishes the constants "ShakeType" and the class "TacticalShaker".
    static void registerScriptAPI();

    /// The source is where the blow comes from. Nothing happens to an entity that shakes already.
    void shake(Entity& entity, const Tile& source, ShakeType type, const ShakeLook& look = {});
    /// Puts the entity's position and sprites back at once.
    void cancel(const Entity& entity);
    void update();
    /// Puts nothing back.
    void clear() { m_shakes.clear(); }

private:
    struct ShakeEntry {
        kro::tools::WeakRef<Entity> entity;
        float startSeconds;
        float outSeconds;
        float backSeconds;
        kro::vec2f restPosition;
        kro::vec2f peakOffset;
        ShakeLook look;
    };

    [[nodiscard]] std::vector<ShakeEntry>::iterator find(const Entity& entity);
    /// False when the shake is over.
    static bool advance(const ShakeEntry& shake);
    static void restore(const ShakeEntry& shake);

    std::vector<ShakeEntry> m_shakes;
};

} // namespace game::tactical
