// Builds a battle from the default data folder, lets it be fought and clears it, round after round, with changes of
// video mode between; what the process holds must not grow. `build/release/tests/soak` runs the full length, and with
// --smoke a few rounds that judge nothing.

#include "bench/soak/Holdings.h"
#include "engine/script/api/TimeApi.h"
#include "game/state/SoundBridge.h"
#include "game/tactical/TacticalScene.h"
#include "tests/game_map/support/MapWorld.h"
#include "tests/support/Environment.h"
#include "tests/support/LogCapture.h"

#include <epoxy/gl.h>
#include <gmock/gmock.h>
#include <malloc.h>

#include <cstdio>
#include <string_view>

namespace {

using namespace kro;

bool s_isSmokeTest = false;

constexpr int kRounds = 200;
constexpr int kVideoModeChanges = 20;
constexpr int kTurnsPerRound = 3;
constexpr int kSmokeRounds = 2;
constexpr int kSmokeTurnsPerRound = 1;
/// Caches, pools and the drivers settle in the first rounds; growth is counted from here.
constexpr int kWarmUpRounds = 10;
constexpr std::chrono::milliseconds kFrameTime{40};
/// A battle that is not decided by then is cleared all the same.
constexpr int kMostFramesPerRound = 1500;
/// Only every so many frames is drawn in full; the others are only walked, which costs the same for a leak.
constexpr int kFramesPerPicture = 25;
constexpr std::array<vec2i, 2> kVideoModes{{{1280, 720}, {1920, 1080}}};

/// What memory may grow by over the rounds after the warm-up, for the allocator's own bookkeeping.
constexpr std::int64_t kResidentSlackKiB = 16 * 1024;
/// Blocks from this size on are mapped, and given back when freed. Left to itself, the allocator raises the bound
/// after the first such block is freed, and then keeps freed window-sized buffers in its heap: resident memory would
/// grow with each change of video mode for a while without anything being leaked.
constexpr int kMappedBlockBytes = 1 << 20;

/// Both sides fight with the sample's own pieces, skills and opponent; the bearers only strike back.
constexpr std::string_view kBattle = R"(
    include("scripts/rules")
    include("scripts/tools/land")
    include("scripts/skirmish/battle")
    include("scripts/skirmish/effects")

    Soak <- {
        Sites = IO.enumerateFiles("scripts/sites").map(@(script) new(script)),
        Screen = { function asyncCall(name, value) {} },
        Tasks = new("scripts/tools/task_runner"),

        function begin(round, turns) {
            Battle.begin(Sites[round % Sites.len()]);
            Battle.Screen = Screen;
            foreach (golem in Battle.getSide(Faction.Golems))
                golem.wake();
            Tasks.start(fight(turns));
        }

        function fight(turns) {
            for (local turn = 0; turn < turns && !Battle.isDecided(); ++turn) {
                foreach (bearer in Battle.getSide(Faction.Bearers)) {
                    bearer.beginTurn();
                    yield strikeBack(bearer);
                }
                // A generator holds its object weakly, so the opponent is kept for as long as it plays.
                local opponent = new("scripts/skirmish/opponent");
                yield opponent.playTurn();
                Battle.updateSight();
            }
        }

        function strikeBack(bearer) {
            foreach (golem in Battle.getSide(Faction.Golems)) {
                local skill = bearer.chooseSkill(golem.getTile());
                if (skill != null) {
                    yield skill.use(bearer, golem);
                    return;
                }
            }
        }

        function update() {
            Tasks.update();
            return Tasks.isBusy();
        }

        function end() {
            Battle.end();
            Tactical.clearScene();
        }
    }
)";

class Soak : public testing::Test {
protected:
    Soak()
    {
        for (const char* folder : {"scripts", "sounds"})
            world.copy(test::getBuildFolder() / "data" / folder, folder);
        time::registerTimeAPI();
        test::runScript(std::string(kBattle));
        map.setVisible(true);
    }

    /// Returns whether the battle goes on.
    bool runFrame(bool isDrawn)
    {
        world.step(kFrameTime);
        map.update();
        const bool goesOn = test::runScript("return Soak.update()").as<bool>();
        world.getSceneManager().updateScenes(std::chrono::duration<float>(kFrameTime).count());
        if (isDrawn) {
            world.getSceneManager().renderScenes();
            world.getPlatform().display();
        }
        return goesOn;
    }

    void playRound(int round)
    {
        const int turns = s_isSmokeTest ? kSmokeTurnsPerRound : kTurnsPerRound;
        test::runScript(tools::concat("Soak.begin(", round, ", ", turns, ")"));
        int frame = 0;
        while (frame < kMostFramesPerRound && runFrame(frame % kFramesPerPicture == 0))
            ++frame;
        m_frames += frame;
        test::runScript("Soak.end()");
        runFrame(true);
    }

    test::LogCapture log;
    test::MapWorld world{kVideoModes[0]};
    game::SoundBridge sounds;
    std::int64_t m_frames = 0;
    game::tactical::TacticalScene map;
};

TEST_F(Soak, WhatTheProcessHoldsStaysFlat)
{
    const int rounds = s_isSmokeTest ? kSmokeRounds : kRounds;
    const int roundsPerModeChange = s_isSmokeTest ? 1 : kRounds / kVideoModeChanges;
    soak::Holdings settled;
    for (int round = 0; round < rounds; ++round) {
        playRound(round);
        if ((round + 1) % roundsPerModeChange == 0) {
            const vec2i mode = kVideoModes[static_cast<std::size_t>(round / roundsPerModeChange + 1) % 2];
            world.changeVideoMode(mode.x, mode.y);
        }
        if (round + 1 == kWarmUpRounds || (s_isSmokeTest && round == 0))
            settled = soak::measureHoldings();
        if ((round + 1) % kWarmUpRounds == 0) {
            std::printf("after round %3d: %s\n", round + 1, soak::describe(soak::measureHoldings()).c_str());
            std::fflush(stdout);
        }
    }

    const soak::Holdings last = soak::measureHoldings();
    std::printf("%d rounds of %lld frames on average\n", rounds, static_cast<long long>(m_frames / rounds));
    std::printf("settled: %s\nlast:    %s\n", soak::describe(settled).c_str(), soak::describe(last).c_str());
    if (s_isSmokeTest)
        return;
    EXPECT_LE(last.residentKiB - settled.residentKiB, kResidentSlackKiB);
    EXPECT_EQ(last.openFiles, settled.openFiles);
    EXPECT_EQ(last.glObjects, settled.glObjects);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string_view(argv[argc - 1]) == "--smoke") {
        s_isSmokeTest = true;
        --argc;
    }
    mallopt(M_MMAP_THRESHOLD, kMappedBlockBytes);
    testing::InitGoogleMock(&argc, argv);
    test::isolateProcess();
    return RUN_ALL_TESTS();
}
