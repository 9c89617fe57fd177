#pragma once

// Finds, shows, prices and travels paths, and lets entities jump. The rules of this folder:
//
// - There is one path at a time. It lasts until the next search, the end of a move, or the end of one of its tiles.
// - A callback may do anything, also with the navigator. A move that loses its path, its entity or a tile ends there:
//   the entity is put down on its tile, and no further callback runs.
// - A move advances only in `travel`, and jumps only in `update`.

#include "engine/script/binding/Binding.h"
#include "game/tactical/navigation/PathSearch.h"
#include "game/tactical/navigation/Travel.h"
#include "game/tactical/tile/TileSprites.h"

namespace game::tactical {

class Navigator : public kro::tools::Trackable {
public:
    using Settings = kro::script::Tracked<NavigationSettings>;

    /// Publishes the class "TacticalNavigator".
    static void registerScriptAPI();

    Navigator() = default;
    Navigator(const Navigator&) = delete;
    Navigator& operator=(const Navigator&) = delete;

    // There is only one record, by which moves and footprints are priced. The first of these resets it.
    Settings& createSettings();
    [[nodiscard]] Settings& getLastSettings() { return m_settings; }

    /// With a range above 0, to any tile so near the destination. The former path stays when the request is refused
    /// without a search: during a hop, for the start itself, and for a destination on which no move can end.
    bool findPath(const Tile& start, const Tile& destination, const NavigationSettings& settings, std::int32_t range);
    /// Only the tile calls this, when what a search reads of it has changed.
    void updateTile(const Tile& tile);
    /// Also ends a move that is under way.
    void clearPath() { m_travel.cancel(); }
    /// Good until the next script call.
    [[nodiscard]] std::span<const PathStep> getPath();
    [[nodiscard]] bool hasValidPath() { return !getPath().empty(); }

    /// To be called each frame for as long as it answers true. The budget counts in the first call only.
    bool travel(Entity& entity, Points budget);
    /// Refused during a move, and where Jumps::start refuses.
    bool teleport(Entity& entity, Tile& target, JumpCallback callback, bool fades);
    void update();
    /// Whether anybody moves or jumps.
    [[nodiscard]] bool isTravelling();
    /// The hop of a move counts for every entity.
    [[nodiscard]] bool isTravelling(const Entity& entity);

    /// Replaces the footprints by those of the path, grey where the budget does not reach.
    void buildVisualisation(const Entity& entity, Points budget);
    void clearVisualisation();

    /// Ends the move and all jumps, and forgets the path and its footprints.
    void clear();

private:
    void dropWhatIsGone();

    Settings m_settings;
    Path m_path;
    PathSearch m_search;
    Jumps m_jumps;
    Travel m_travel{m_path, m_settings, m_jumps};
    std::vector<kro::tools::TIntrusiveSmartPointer<Footprint>> m_footprints;
    /// By direction. Held between two paths, or their sheet could be unloaded and loaded again with every redrawing.
    std::array<kro::scene::BrushHandle, kro::scene::hex::kDirectionCount> m_footprintBrushes;
};

} // namespace game::tactical
