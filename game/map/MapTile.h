#pragma once

#include "engine/scene/Hex.h"
#include "engine/scene/ITile.h"
#include "engine/script/ScriptBridge.h"

#include <string_view>

namespace kro::scene::layer {
struct DrawableTile;
}

namespace game {

class MapScene;

/// A tile of either map, with a script instance of its own in which scripts keep what they like.
class MapTile : public kro::scene::ITile, protected kro::script::IScriptBridgeListener {
public:
    /// From a counter, so a tile that replaces another has a new one.
    [[nodiscard]] std::uint32_t getId() const { return m_id; }
    /// Null when the tiles' script did not load. Under the name `getScriptTable`, bindings would hand this out for
    /// the tile itself.
    [[nodiscard]] kro::script::Table getProperties() const { return m_bridge->getClassTable(); }

    [[nodiscard]] kro::vec2i getSquareCoords() const;
    /// Where its centre shows.
    [[nodiscard]] kro::vec2f getPos() const;
    /// Scripts can give a tile any level, so the difference needs the wider type.
    [[nodiscard]] std::int64_t getLevelsAbove(const MapTile& other) const
    {
        return std::int64_t{getLevel()} - other.getLevel();
    }

    /// Null beyond the map's edge.
    [[nodiscard]] MapTile* getNeighbour(kro::scene::hex::Direction direction) const;
    /// The same, but it throws there.
    [[nodiscard]] MapTile& getNextTile(kro::scene::hex::Direction direction) const;
    [[nodiscard]] std::int32_t getDistanceTo(const MapTile& other) const;
    /// The direction whose offset has the signs of the way there; south for the tile itself.
    [[nodiscard]] kro::scene::hex::Direction getDirectionTo(const MapTile& other) const;
    [[nodiscard]] kro::vec2f getPosBetweenThisAnd(const MapTile& other) const;
    [[nodiscard]] MapTile& getTileBetweenThisAnd(const MapTile& other) const;

    /// How the terrain layer draws the tile. Good until the next script call.
    [[nodiscard]] kro::scene::layer::DrawableTile& getDrawable() const;
    /// An unknown name is logged and leaves a hole.
    void setBrush(std::string_view name);

    /// The kind of terrain. On the tactical map, 0 is a tile without ground.
    [[nodiscard]] std::uint8_t getType() const { return m_type; }
    void setType(std::uint8_t type)
    {
        if (std::exchange(m_type, type) != type)
            onChanged();
    }

    std::uint8_t subtype = 0;

protected:
    explicit MapTile(MapScene& map) : m_map(map) {}

    /// The last step of a derived constructor, so that the derived class hears of the script.
    void initScriptBridge();

private:
    static inline std::uint32_t s_nextId = 1;

    std::uint8_t m_type = 0;
    MapScene& m_map;
    std::uint32_t m_id = s_nextId++;
    kro::tools::TIntrusiveSmartPointer<kro::script::ScriptBridge> m_bridge;
};

/// Throws unless the number is one of the six directions.
[[nodiscard]] kro::scene::hex::Direction toDirection(std::int32_t number);

} // namespace game
