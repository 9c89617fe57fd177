// What a tactical map costs must follow its size when it is made, and not at all when it is drawn.

#include "bench/support/Rows.h"
#include "engine/scene/layer/HexTileLayer.h"
#include "game/settings/Records.h"
#include "game/tactical/TacticalScene.h"
#include "tests/game_map/support/MapWorld.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/Environment.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

namespace {

using namespace kro;
using namespace game::tactical;

constexpr vec2i kFullHd{1920, 1080};
constexpr int kSmallSide = 32;
constexpr int kLargeSide = 256;
constexpr std::chrono::milliseconds kFrameTime{16};
constexpr int kFramesPerRound = 400;
/// Small maps a turn, as many tiles as one large map.
constexpr int kSmallMapsPerTurn = kLargeSide * kLargeSide / (kSmallSide * kSmallSide);

/// In ranks of ten, all in view.
constexpr int kUnitCount = 60;
constexpr int kRankLength = 10;
constexpr vec2i kFirstUnit{10, 4};
constexpr vec2i kViewCentre{15, 7};

/// By rising blend priority.
constexpr std::array kGrounds{"mud_1", "moss_1", "moss_2", "heath_1"};
constexpr int kLevelCount = 3;

/// The default data folder's art and scripts on a shown map.
struct Stage {
    Stage()
    {
        world.copy(test::getBuildFolder() / "data/scripts", "scripts");
        test::runScript(R"(
            include("scripts/rules")
            include("scripts/tools/land")
            foreach (ground in ["mud", "moss", "heath"])
                Land.setEdges(Tactical, ground, ground)
        )");
        game::settings::tempGameplay.showOverlayStats = true;
        map.setVisible(true);
        // Filling the pixels is the same work on any map, and in software it would drown the engine's share.
        glEnable(GL_RASTERIZER_DISCARD);
    }

    test::MapWorld world{kFullHd};
    TacticalScene map;
};

Stage& getStage()
{
    static Stage s_stage;
    return s_stage;
}

int getSide(const benchmark::State& state)
{
    return bench::isSmokeTest() ? kSmallSide : static_cast<int>(state.range(0));
}

/// With that tile the tiles' script stays loaded: compiling it would weigh on the small map alone.
void shrinkToOneTile(TacticalScene& map)
{
    map.resizeScene(1, 1);
}

/// Large and small maps are made in turns, each from a map of one tile, which is not timed; a turn of either side makes
/// as many tiles, so the ratio is one per tile.
void resizeInTurns(benchmark::State& state)
{
    TacticalScene& map = getStage().map;
    const auto makeMaps = [&map](int count, int side) {
        return bench::Side{count, [&map] { shrinkToOneTile(map); }, [&map, side] { map.resizeScene(side, side); }};
    };
    bench::timeInTurns(state, makeMaps(1, bench::isSmokeTest() ? kSmallSide : kLargeSide),
                       makeMaps(kSmallMapsPerTurn, kSmallSide));
}
BENCHMARK(resizeInTurns)->Iterations(1);

/// The same hills and units under the camera, whatever the size.
void buildBattle(TacticalScene& map, int side)
{
    if (map.getScene().getTiles().getSize().x != side)
        shrinkToOneTile(map);
    map.resizeScene(side, side);
    map.forEachTile([](Tile& tile) {
        const vec2i place = tile.getSquareCoords();
        const auto ground = static_cast<std::size_t>(place.x / 2 + place.y) % kGrounds.size();
        tile.setBrush(kGrounds[ground]);
        tile.getDrawable().blendPriority = static_cast<std::uint8_t>(ground);
        tile.setLevel((place.x / 3 + place.y / 4) % kLevelCount);
    });
    for (int i = 0; i < kUnitCount; ++i) {
        const vec2i place = kFirstUnit + vec2i(i % kRankLength, i / kRankLength);
        if (map.getTile(place).isEmpty())
            map.spawnEntity(i % 2 == 0 ? "scripts/pieces/warden" : "scripts/pieces/brute", place);
    }
    map.fillVisibility(game::kPlayerFaction, true);
    map.getCamera().setPosition(map.tileToWorld(kViewCentre));
}

/// Returns the number of draw calls.
std::uint64_t runFrame(Stage& stage)
{
    stage.world.step(kFrameTime);
    stage.map.update();
    stage.world.getSceneManager().updateScenes(std::chrono::duration<float>(kFrameTime).count());
    return stage.world.countDrawCalls([&] { stage.world.getSceneManager().renderScenes(); });
}

/// All frames do the same work, so the fastest is the one that nothing else on the machine disturbed. They are timed by
/// the process's CPU time, which a neighbour that takes turns on the cores does not lengthen.
void drawView(benchmark::State& state)
{
    Stage& stage = getStage();
    buildBattle(stage.map, getSide(state));
    runFrame(stage);

    std::uint64_t drawCalls = 0;
    std::size_t allocations = 0;
    for (auto _ : state) {
        const test::AllocationCounter counter;
        std::chrono::nanoseconds fastest = std::chrono::nanoseconds::max();
        for (int frame = 0; frame < (bench::isSmokeTest() ? 1 : kFramesPerRound); ++frame) {
            const std::chrono::nanoseconds start = bench::getProcessCpuTime();
            drawCalls = std::max(drawCalls, runFrame(stage));
            fastest = std::min(fastest, bench::getProcessCpuTime() - start);
        }
        allocations = counter.getCount();
        state.SetIterationTime(std::chrono::duration<double>(fastest).count());
    }
    state.counters["drawCalls"] = static_cast<double>(drawCalls);
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(drawView)->Arg(kSmallSide)->Arg(kLargeSide)->Iterations(1)->UseManualTime();

const bench::Ratio kView("one full-HD view, 256 x 256 map against 32 x 32", "drawView/256", "drawView/32", 1.1);
const bench::Count kDrawCalls("draw calls for that view's terrain and 60 units", "drawView/256", "drawCalls", 3);
const bench::Count kAllocations("allocations in steady frames of that scene", "drawView/256", "allocations", 0);
const bench::InTurns kResize("resizeScene per tile, 256 x 256 against 32 x 32", "resizeInTurns", 1.3);

} // namespace
