// What a tactical map costs must follow its size when it is made, and not at all when it is drawn.

#include "bench/support/Rows.h"
#include "game/tactical/TacticalScene.h"
#include "tests/game_map/support/MapWorld.h"
#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

namespace {

using namespace kro;
using namespace game::tactical;

constexpr int kSmallSide = 32;
constexpr int kLargeSide = 256;
constexpr int kUnitCount = 60;

struct Stage {
    Stage()
    {
        world.addScript("unit", R"(function onInit() {
            foreach (id in ["bearer_base", "warden", "warden_halo"])
                addSprite(id).setBrush(id)
        })");
        map.setVisible(true);
        // Filling the pixels is the same work on any map, and in software it would drown the engine's share.
        glEnable(GL_RASTERIZER_DISCARD);
    }

    test::MapWorld world{{1920, 1080}};
    TacticalScene map;
};

/// Lives until the process ends.
Stage& getStage()
{
    static Stage& s_stage = *new Stage;
    return s_stage;
}

void resizeScene(benchmark::State& state)
{
    TacticalScene& map = getStage().map;
    const auto side = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // One tile stays, and with it the tiles' script: compiling that would weigh on the small map alone.
        map.resizeScene(1, 1);
        state.ResumeTiming();
        map.resizeScene(side, side);
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(resizeScene)->Arg(kSmallSide)->Iterations(16);
BENCHMARK(resizeScene)->Arg(kLargeSide)->Iterations(1);

/// The same hills and units under the camera, whatever the size.
void buildBattle(TacticalScene& map, int side)
{
    map.clearScene();
    map.resizeScene(side, side);
    map.forEachTile([](Tile& tile) {
        tile.setBrush("moss_1");
        tile.setLevel((tile.getCoords().x / 3 + tile.getCoords().y / 4 + kLargeSide) % 3);
    });
    map.fillVisibility(game::kPlayerFaction, true);
    constexpr int kRank = 10;
    for (int i = 0; i < kUnitCount; ++i)
        map.spawnEntity("scripts/unit", {kRank + i % kRank, 4 + i / kRank});
    map.getCamera().setPosition(map.tileToWorld({15, 7}));
}

void drawView(benchmark::State& state)
{
    auto& [world, map] = getStage();
    buildBattle(map, static_cast<int>(state.range(0)));
    world.frame();

    std::uint64_t drawCalls = 0;
    std::size_t allocations = 0;
    for (auto _ : state) {
        const test::AllocationCounter counter;
        world.step(std::chrono::milliseconds(16));
        map.update();
        world.getSceneManager().updateScenes(0.016F);
        drawCalls = world.countDrawCalls([&] { map.getScene().render(); });
        allocations += counter.getCount();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["drawCalls"] = static_cast<double>(drawCalls);
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(drawView)->Arg(kSmallSide)->Arg(kLargeSide)->Iterations(40);

const bench::Ratio kResize("resizeScene per tile, large map against small", "resizeScene/256", "resizeScene/32", 1.3);
const bench::Ratio kView("one view, large map against small", "drawView/256", "drawView/32", 1.1);
const bench::Count kDrawCalls("draw calls for terrain and 60 units", "drawView/256", "drawCalls", 3);
const bench::Count kAllocations("allocations in a steady frame", "drawView/256", "allocations", 0);

} // namespace
