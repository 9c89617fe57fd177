/*
 * Drives one particle emitter through frames on a clock that the tests step by hand, then checks
 * its counters and the pixels it leaves. A test fills in the settings, starts the emitter and runs
 * frames; time moves before the rendering, so a frame shows the state at its end. Settings are
 * edited in place through a reference. Ranges with equal ends take chance out where exact
 * positions are expected.
 */
#include "engine/scene/entity/ParticleEmitter.h"

#include "engine/scene/layer/QuadTreeEntityLayer.h"
#include "tests/scene/SpriteFixture.h"
#include "tests/support/AllocationCounter.h"

namespace kro::scene::entity {
namespace {

using namespace test;
using render::Image;

class ParticleEmitterTest : public SpriteFixture {
protected:
    ParticleEmitterTest()
    {
        m_emitter->setBrushes(std::array{addBrush("dot", kWhite, {2, 2})});
        m_settings.stages.resize(1);
    }

    void runFrame(int milliseconds)
    {
        wait(milliseconds);
        m_emitter->render(m_queue);
        getRenderer().renderQueue(m_queue);
        m_queue.clear();
    }

    Image showFrame(int milliseconds)
    {
        return capture([&] { runFrame(milliseconds); });
    }

    void emitOne()
    {
        // Both limits are set before the start, and the frame of 0 ms spawns the particle at once,
        // so later waits add up to its exact age.
        m_settings.maxLive = m_settings.maxTotal = 1;
        m_emitter->start(0);
        runFrame(0);
    }

    tools::TIntrusiveSmartPointer<ParticleEmitter> m_emitter = tools::makeIntrusive<ParticleEmitter>();
    // Initialised from m_emitter, so it must be declared after it. It refers into the emitter and
    // dangles once that is destroyed.
    EmitterSettings& m_settings = m_emitter->getSettings();
};

TEST_F(ParticleEmitterTest, SpawnsAtItsRateAndReplacesTheDead)
{
    runFrame(0);
    EXPECT_EQ(m_emitter->getLiveCount(), 0U);
    m_emitter->start(0);
    // The counts fit one particle at the start and another every 20 ms: 110 / 20 + 1 = 6, still 6
    // at 119 ms, 7 at 120 ms. At 920 ms it would be 47, but the live count is held at 30.
    for (const auto& [waitMs, live] : {std::pair{0, 1U}, {110, 6U}, {9, 6U}, {1, 7U}, {800, 30U}}) {
        runFrame(waitMs);
        EXPECT_EQ(m_emitter->getLiveCount(), live);
    }
    // The long frame outlasts the 30 live particles, and each is replaced just once: 30 + 30 = 60.
    runFrame(2000);
    EXPECT_EQ(m_emitter->getLiveCount(), 30U);
    EXPECT_EQ(m_emitter->getSpawnedTotal(), 60U);

    // Counting starts after the frames above, so buffers that grew during them do not matter.
    const AllocationCounter allocations;
    for (int frame = 0; frame < 100; ++frame)
        runFrame(16);
    EXPECT_EQ(allocations.getCount(), 0U);
}

TEST_F(ParticleEmitterTest, DelayPostponesTheStartAndLeavesAnUnlimitedRunUnlimited)
{
    m_emitter->start(500);
    runFrame(499);
    EXPECT_EQ(m_emitter->getLiveCount(), 0U);
    runFrame(1);
    EXPECT_EQ(m_emitter->getLiveCount(), 1U);
    runFrame(1'000'000);
    EXPECT_TRUE(m_emitter->isActive());
}

TEST_F(ParticleEmitterTest, RunEndsByItsDurationOrItsTotal)
{
    m_settings.stages.push_back({.lifeSeconds = {0.1F, 0.5F}});
    m_settings.durationMs = 0;
    m_emitter->start(0);
    // The first stage lives 1 s and the second at most 0.5 s, so the run ends at 1500 ms.
    runFrame(1499);
    EXPECT_TRUE(m_emitter->isActive()) << "the run lasts as long as a particle can live";
    runFrame(1);
    EXPECT_FALSE(m_emitter->isActive());

    // With maxTotal below maxLive, 7 particles are spawned before the run ends, not 3.
    m_settings = {.stages = {{.lifeSeconds = {0.1F, 0.1F}}}, .maxLive = 7, .maxTotal = 3};
    m_emitter->start(0);
    for (int frame = 0; frame < 20; ++frame)
        runFrame(90);
    EXPECT_FALSE(m_emitter->isActive());
    EXPECT_EQ(m_emitter->getSpawnedTotal(), 7U);
}

TEST_F(ParticleEmitterTest, ParticleMovesAndIsMirroredByAFlippedCamera)
{
    m_emitter->setPosition({10, 20});
    m_settings.offset = {4, 6};
    // After 0.5 s, x = 10 + 4 + 1 + 30 * 2 * 0.5 = 45 and y = 20 + 6 + 1 + 20 * 0.5 = 37: the
    // speed factor applies to the velocity but not to the drift.
    m_settings.stages[0] = {.speedFactor = {2, 2},
                            .drift = {{0, 20}, {0, 20}},
                            .spawnOffset = {{1, 1}, {1, 1}},
                            .velocity = {{30, 0}, {30, 0}}};
    emitOne();
    EXPECT_EQ(pixelAt(showFrame(500), 45, 37), kWhite);

    m_camera.setFlipped(true);
    m_camera.flipExtent = {100, 50};
    // The emitter's position is mirrored within the extent, (10, 20) to (90, 30), while the
    // particle's distance from it, (35, 17), changes sign in x alone.
    EXPECT_EQ(pixelAt(showFrame(0), 90 - 35, 30 + 17), kWhite);
}

TEST_F(ParticleEmitterTest, ParticleBlendsTowardsItsNextStageAndDiesAfterTheLast)
{
    m_settings.stages = {{.tint = {kRed, kRed}}, {.tint = {kBlue, kBlue}, .scale = {5, 5}}};
    emitOne();
    // Halfway the scale is 3, so the 2 pixel dot covers -3 to 3: pixel 2 is inside and pixel 3
    // outside.
    const Image halfway = showFrame(500);
    EXPECT_THAT(pixelAt(halfway, 2, 2), isColor({127, 0, 127, 255}));
    EXPECT_EQ(pixelAt(halfway, 3, 3), kClear);

    runFrame(499);
    EXPECT_THAT(pixelAt(showFrame(1), 4, 4), isColor(kBlue));
    runFrame(999);
    EXPECT_EQ(m_emitter->getLiveCount(), 1U);
    EXPECT_EQ(pixelAt(showFrame(2), 0, 0), kClear);
    EXPECT_EQ(m_emitter->getLiveCount(), 0U);
}

TEST_F(ParticleEmitterTest, MoreParticlesThanTheStreamsHoldAllAppearEachFromItsOwnSheet)
{
    m_emitter->setBrushes(std::array{addBrush("red", kRed, {1, 1}), addBrush("green", kGreen, {1, 1})});
    m_settings.maxLive = UINT32_MAX;
    m_settings.spawnIntervalMs = 0;
    m_settings.stages[0].spawnOffset = {{-100, -100}, {100, 100}};
    m_emitter->start(0);
    runFrame(100'000);
    EXPECT_EQ(m_emitter->getLiveCount(), ParticleEmitter::kMaxLiveParticles);

    // One batch could cover no more than 8191 pixels.
    const Image picture = showFrame(0);
    // Either colour alone must exceed what one batch could cover.
    EXPECT_GT(countPixels(picture, kRed), 12000U);
    EXPECT_GT(countPixels(picture, kGreen), 12000U);
}

TEST_F(ParticleEmitterTest, SurvivesMissingStagesAndBrushesAndAbsurdLives)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    m_emitter->setBrushes(std::array<Brush*, 1>{});
    m_settings.maxLive = 1;
    m_emitter->start(0);
    // The first round runs with a null brush, the later ones with no brushes. The 1 ms frame ends
    // the life but is too short for the next spawn to refill the slot.
    for (const std::vector<ParticleStage>& stages : {std::vector<ParticleStage>{},
                                                     {{.lifeSeconds = {0, 0}}},
                                                     {{.lifeSeconds = {nan, nan}}},
                                                     {{.lifeSeconds = {-5, -1}}}}) {
        m_settings.stages = stages;
        runFrame(20);
        EXPECT_EQ(m_emitter->getLiveCount(), 1U);
        runFrame(1);
        EXPECT_EQ(m_emitter->getLiveCount(), 0U);
        m_emitter->setBrushes({});
    }
}

TEST_F(ParticleEmitterTest, RemovesItselfInTheMiddleOfAQueueOnceItsLastParticleHasDied)
{
    const auto layer = tools::makeIntrusive<layer::QuadTreeEntityLayer>(Rect::around({0, 0}, {100, 100}), 2);
    layer->add(m_emitter);
    m_settings.removeWhenDone = true;
    emitOne();
    runFrame(500);
    runFrame(500);
    // At exactly 1000 ms the emitter still exists; it goes with the next queue, in which another
    // sprite must still be drawn.
    EXPECT_TRUE(m_emitter->isAlive());

    Sprite inFront;
    inFront.setBrush(addBrush("red", kRed));
    inFront.render(m_queue, {0, 0}, 0);
    m_emitter->render(m_queue);
    const tools::WeakRef<ParticleEmitter> emitter = m_emitter.get();
    m_emitter.reset();
    EXPECT_EQ(pixelAt(drawQueue(), 0, 0), kRed);
    EXPECT_FALSE(emitter);
}

} // namespace
} // namespace kro::scene::entity
