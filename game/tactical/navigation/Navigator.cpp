/*
 * Holds the one current path and connects the search that fills it, the Travel that moves an
 * entity along it, and the Jumps that need none. Travel works on the navigator's own path,
 * settings and jumps, so a change to any of these reaches a move under way. Footprints are a
 * separate picture of the path, and stay until they are cleared or rebuilt.
 */
#include "game/tactical/navigation/Navigator.h"

#include "engine/scene/SceneManager.h"
#include "game/tactical/TacticalScene.h"

namespace game::tactical {

using namespace kro;

namespace {

/// By the direction of the step.
constexpr std::array kFootprintBrushes{tools::hashString("steps_top"),       tools::hashString("steps_top_right"),
                                       tools::hashString("steps_bot_right"), tools::hashString("steps_bot"),
                                       tools::hashString("steps_bot_left"),  tools::hashString("steps_top_left")};
constexpr color kAffordable{0xe0, 0xe5, 0xa2};
constexpr color kUnaffordable{0x77, 0x77, 0x77};

} // namespace

Navigator::Settings& Navigator::createSettings()
{
    m_settings.reset();
    return m_settings;
}

// Tiles that are cut away and entities that end go without telling the navigator, so whatever looks at its state does
// this first.
void Navigator::dropWhatIsGone()
{
    if (m_travel.isBroken())
        m_travel.cancel();
    m_jumps.endBroken();
}

bool Navigator::findPath(const Tile& start, const Tile& destination, const NavigationSettings& settings,
                         std::int32_t range)
{
    dropWhatIsGone();
    // The end tile is tested only for range 0, since with a wider range another tile nearby may
    // serve.
    if (m_travel.isHopping() || start.getCoords() == destination.getCoords() ||
        (range == 0 && !PathSearch::isPossibleEnd(start, destination, settings)))
        return false;

    // All refusals lie above this line. From here the former path is lost, and a search without
    // result leaves the path empty.
    clearPath();
    m_search.find(TacticalScene::instance().getScene(), start, destination, settings, range, m_path);
    return !m_path.empty();
}

void Navigator::updateTile(const Tile& tile)
{
    m_search.updateTile(TacticalScene::instance().getScene(), tile);
}

std::span<const PathStep> Navigator::getPath()
{
    dropWhatIsGone();
    return m_path;
}

bool Navigator::travel(Entity& entity, Points budget)
{
    // Asking for the path comes first because it also ends a broken move, so Travel is not
    // advanced with a lost tile.
    return hasValidPath() && entity.isOnMap() && m_travel.advance(entity, budget);
}

bool Navigator::teleport(Entity& entity, Tile& target, JumpCallback callback, bool fades)
{
    dropWhatIsGone();
    return !m_travel.getMover() && m_jumps.start(entity, target, std::move(callback), fades);
}

void Navigator::update()
{
    dropWhatIsGone();
    m_jumps.update();
}

bool Navigator::isTravelling()
{
    dropWhatIsGone();
    return m_travel.getMover() || !m_jumps.isEmpty();
}

bool Navigator::isTravelling(const Entity& entity)
{
    dropWhatIsGone();
    return m_travel.isHopping() || m_travel.getMover() == &entity || m_jumps.contains(entity);
}

void Navigator::buildVisualisation(const Entity& entity, Points budget)
{
    // The old footprints go even if the entity has no tile and no new ones follow. The colouring
    // below also relies on starting with an empty list.
    clearVisualisation();
    const std::span<const PathStep> path = getPath();
    if (!entity.getTile())
        return;

    // A path that can be paid for in full shows so, even when it leads to somebody's tile.
    const PathCost cost = getCostForPath(path, entity, m_settings, budget);
    // Take a path of 5 steps: with 5 affordable and steps at 4, all five are bright; with 4
    // affordable and steps at 3, only the first three are.
    const std::size_t brightSteps = cost.affordableSteps == path.size() ? path.size() : cost.steps;
    for (const PathStep& step : path) {
        // Needs no null check, because getPath has just dropped a path that lost a tile.
        Tile& tile = *step.tile.get();
        tile.hasFootprint = true;
        const auto footprint = tools::makeIntrusive<Footprint>(tile);
        // The step's direction indexes both the handles and the brush names, so the names must
        // stay in the order of the directions. A brush is looked up when its handle is empty.
        scene::BrushHandle& brush = m_footprintBrushes[step.direction];
        if (!brush)
            brush = scene::SceneManager::instance().findBrush(kFootprintBrushes[step.direction]);
        footprint->getSprite().setBrush(brush.get());
        // The number of footprints so far is the index of this step, which is why the new one is
        // appended only after it has been coloured.
        footprint->getSprite().setColor(m_footprints.size() < brightSteps ? kAffordable : kUnaffordable);
        TacticalScene::instance().getActorLayer().add(footprint);
        m_footprints.push_back(footprint);
    }
}

void Navigator::clearVisualisation()
{
    for (const auto& footprint : m_footprints) {
        // A footprint can outlive its tile, and then there is no mark to take back.
        if (Tile* tile = footprint->getTile())
            tile->hasFootprint = false;
        footprint->kill();
    }
    m_footprints.clear();
}

void Navigator::clear()
{
    clearPath();
    m_jumps.clear();
    clearVisualisation();
    // Redrawing keeps these handles; they are let go only here.
    m_footprintBrushes = {};
}

} // namespace game::tactical
