// A page that does not change costs no copy and no upload, however the game's frames and the pointer go on.

#include "bench/support/Rows.h"
#include "bench/ui/PageWorld.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kro;

constexpr int kFramesPerRound = 120;
/// The paints of the load and of the calls measured before may still trail in for a while: this many quiet frames in a
/// row, lasting at least this long, end that. The frames alone take only milliseconds, too little for the page's
/// process to catch up when the machine is busy.
constexpr int kQuietFramesToSettle = 30;
constexpr std::chrono::milliseconds kQuietTimeToSettle{500};
constexpr std::chrono::milliseconds kFrameTime{16};

std::uint64_t getUploads()
{
    return render::RenderManager::instance().getStatistics().textureUploads;
}

/// One frame of the game: time passes, the pointer moves over the page, and the page is updated and drawn.
void runFrame(test::UIWorld& world, int frame)
{
    world.step(kFrameTime);
    world.getView().onPointerEvent(
        {input::Pointer::Button::Pointer, input::Pointer::State::Moved, 20 + frame % 100, 40});
    world.getUI().getWebCore().update();
    world.getUI().update();
}

void unchangedPage(benchmark::State& state)
{
    test::UIWorld& world = bench::getPageWorld();
    using Clock = std::chrono::steady_clock;
    int quietFrames = 0;
    Clock::time_point quietSince = Clock::now();
    const auto isSettled = [&] {
        return quietFrames >= kQuietFramesToSettle && Clock::now() - quietSince >= kQuietTimeToSettle;
    };
    for (int frame = 0; !isSettled() && frame < 1000 * kQuietFramesToSettle; ++frame) {
        const std::uint64_t before = getUploads();
        runFrame(world, frame);
        if (getUploads() != before) {
            quietFrames = 0;
            quietSince = Clock::now();
        } else {
            ++quietFrames;
        }
    }

    std::uint64_t uploads = 0;
    for (auto _ : state) {
        const std::uint64_t before = getUploads();
        for (int frame = 0; frame < (bench::isSmokeTest() ? 1 : kFramesPerRound); ++frame)
            runFrame(world, frame);
        uploads = std::max(uploads, getUploads() - before);
    }
    state.counters["uploads"] = static_cast<double>(uploads);
}
BENCHMARK(unchangedPage)->Iterations(3);

const bench::Count kUploads("texture uploads while the page is unchanged", "unchangedPage", "uploads", 0);

} // namespace
