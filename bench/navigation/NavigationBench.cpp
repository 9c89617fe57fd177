// What it costs that the path search works on the map's own tiles, through the copy that they keep up to date, and
// guards against any number, against the same heap steps on a plain array; and that neither it nor the footprints,
// which scripts redraw every frame, allocate.

#include "bench/support/Rows.h"
#include "engine/tools/Random.h"
#include "tests/game_map/support/MapWorld.h"
#include "tests/game_tactical/support/BareSearch.h"
#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kro;
using namespace game::tactical;

constexpr std::int32_t kSide = 128;
constexpr int kTerrainTypes = 3;
constexpr int kRaisedTilePercent = 20;
constexpr int kHolePercent = 10;
constexpr Points kBudget{100, 100};

/// Rough, mixed ground, so that a search from corner to corner looks at most of it.
class Field {
public:
    Field()
    {
        m_map.resizeScene(kSide, kSide);
        tools::seedRandom(1);
        const auto happens = [](int percent) { return tools::random() % 100 < percent; };
        m_map.forEachTile([&](Tile& tile) {
            tile.setType(static_cast<std::uint8_t>(happens(kHolePercent) ? 0 : 1 + tools::random() % kTerrainTypes));
            tile.setLevel(happens(kRaisedTilePercent) ? 1 : 0);
        });
        m_map.getTile(kDestination).setType(1);
        m_world.addScript("walker", "");
        m_walker = m_map.spawnEntity("scripts/walker", kStart).get();

        m_settings.actionPointCosts = {0, 2, 3, 4};
        m_settings.actionPointCostPerLevel = 1;
        m_bare.emplace(m_map);
        if (!search() || test::getSteps(m_map.getNavigator()) != searchBare())
            throw std::logic_error("The two searches do not find the same path.");
    }

    bool search()
    {
        return m_map.getNavigator().findPath(m_map.getTile(kStart), m_map.getTile(kDestination), m_settings, 0);
    }

    const std::vector<test::BareSearch::Step>& searchBare()
    {
        return m_bare->find(kStart, kDestination, m_settings, 0);
    }
    void showFootprints() { m_map.getNavigator().buildVisualisation(*m_walker, kBudget); }

private:
    static constexpr vec2i kStart{0, 0};
    static constexpr vec2i kDestination{kSide - 1, kSide / 2};

    test::MapWorld m_world;
    TacticalScene m_map;
    NavigationSettings& m_settings = m_map.getNavigator().createSettings();
    Entity* m_walker = nullptr;
    std::optional<test::BareSearch> m_bare;
};

/// One for all rounds: making its tiles takes far longer than they do.
Field& getField()
{
    static Field field;
    return field;
}

template <class Action>
void measure(benchmark::State& state, Action action)
{
    Field& field = getField();
    std::invoke(action, field);
    const test::AllocationCounter allocations;
    for ([[maybe_unused]] const auto round : state)
        std::invoke(action, field);
    const auto count = static_cast<double>(allocations.getCount());
    state.counters["allocations"] = count;
}

void pathSearch(benchmark::State& state)
{
    measure(state, &Field::search);
}

void searchesInTurns(benchmark::State& state)
{
    Field& field = getField();
    bench::timeInTurns(
        state, 1, [&] { field.search(); }, [&] { field.searchBare(); });
}

void footprints(benchmark::State& state)
{
    measure(state, &Field::showFootprints);
}

BENCHMARK(pathSearch);
BENCHMARK(searchesInTurns)->Iterations(1);
BENCHMARK(footprints);

const bench::InTurns kSearch("path search across 128 x 128 against a bare array search with the same heap steps",
                             "searchesInTurns", 1.1);
const bench::Count kSearchAllocations("allocations of a warm path search", "pathSearch", "allocations", 0);
const bench::Count kFootprintAllocations("allocations of redrawn footprints", "footprints", "allocations", 0);

} // namespace
