/*
 * Exercises a quad tree layer through probes that record when they are shown, destroyed or moved
 * to another layer. The bounds of 1600 are halved over five levels, so the smallest nodes are 100
 * wide, and positions are picked to fall inside such a node or on a midline, which keeps an entity
 * in a larger one. Tiny views then reveal which node holds a probe. Callbacks change the layer
 * while it is being walked or cleared.
 */
#include "engine/render/RenderQueue.h"
#include "engine/scene/layer/QuadTreeEntityLayer.h"
#include "tests/scene/support/Probe.h"

#include <gmock/gmock.h>

namespace {

using namespace kro;
using namespace kro::scene;
using test::Probe;

class QuadTreeTest : public testing::Test {
protected:
    static constexpr Rect kBounds{0, 1600, 0, 1600};

    auto add(vec2f position, std::int32_t depth = 0)
    {
        auto probe = Probe::at(position, depth);
        EXPECT_TRUE(m_layer->add(probe));
        return probe;
    }

    void render(const Rect& view = kBounds) { m_layer->render(m_queue, view); }

    bool showsFrom(Probe& probe, vec2f viewpoint)
    {
        // The count restarts here, so being shown twice in one walk fails just like not being
        // shown.
        probe.shownCount = 0;
        render(Rect::around(viewpoint, {1, 1}));
        return probe.shownCount == 1;
    }

    entity::EntityList collect() const
    {
        entity::EntityList entities;
        m_layer->collect(entities);
        return entities;
    }

    render::RenderQueue m_queue;
    tools::TIntrusiveSmartPointer<layer::QuadTreeEntityLayer> m_layer = new layer::QuadTreeEntityLayer(kBounds, 5);
};

TEST_F(QuadTreeTest, AnEntityShowsWhileItsSmallestNodeIsInView)
{
    const auto probe = add({15, 15});
    EXPECT_TRUE(showsFrom(*probe, {90, 90}));
    EXPECT_FALSE(showsFrom(*probe, {110, 90}));

    // A probe on the midline x = 400 fits no smaller node than the one from 0 to 800, so a view at
    // 790 finds it and one at 810 does not.
    probe->setPosition({400, 15});
    EXPECT_TRUE(showsFrom(*probe, {790, 790}));
    EXPECT_FALSE(showsFrom(*probe, {810, 790}));

    probe->setPosition({1550, 850});
    EXPECT_TRUE(showsFrom(*probe, {1510, 810}));
    EXPECT_FALSE(showsFrom(*probe, {400, 15}));
    // Moves between nodes are not changes of layer; the one counted is the joining.
    EXPECT_EQ(probe->layerChanges, 1);
}

TEST_F(QuadTreeTest, TheRootsEntitiesShowFarOutsideTheBounds)
{
    const auto outside = add({5000, 5000});
    const auto pinned = Probe::at({15, 15});
    // Set before the probe is added, which would otherwise go to the smallest node around (15,
    // 15).
    pinned->setFlag(entity::EntityFlag::StaysAtRoot);
    m_layer->add(pinned);

    EXPECT_TRUE(showsFrom(*outside, {5000, 5000}));
    EXPECT_TRUE(showsFrom(*pinned, {5000, 5000}));
    EXPECT_EQ(m_layer->pick({5000, 5000}, 0), outside.get());
}

TEST_F(QuadTreeTest, PicksTheLowestDepthAndThenTheFirst)
{
    // Lies on the midline x = 800 and so in a higher node than the other two; depths must be
    // compared across nodes.
    add({800, 50}, 5);
    const auto front = add({794, 50}, 3);
    add({794, 50}, 3);
    EXPECT_EQ(m_layer->pick({797, 50}, 0), front.get());
    // The reach widens the pick: the nearest box starts more than 8 and at most 9 units from the
    // point.
    EXPECT_EQ(m_layer->pick({780, 50}, 9), front.get());
    EXPECT_EQ(m_layer->pick({780, 50}, 8), nullptr);
}

TEST_F(QuadTreeTest, RenderingAndClearingEachKeepTheirOrder)
{
    std::string order;
    // The root, then deep in the upper left and the upper right, and on the midlines of the two lower quarters.
    for (const auto& [name, place] : {std::pair('r', vec2f(800, 800)),
                                      {'1', {15, 1550}},
                                      {'2', {1550, 1550}},
                                      {'3', {1200, 15}},
                                      {'4', {400, 15}}}) {
        const auto probe = add(place);
        // The name is copied because the loop's binding is gone when the callbacks run. The layer
        // holds the last reference after each round, so clearing destroys the probes.
        probe->onShown = probe->onDestroyed = [&order, name = name] { order += name; };
    }
    render();
    // Rendering takes the right quarter of each half first, while clearing takes the left one
    // first; the root leads in both.
    EXPECT_EQ(std::exchange(order, {}), "r2134");
    m_layer->clear();
    EXPECT_EQ(order, "r1243");
}

TEST_F(QuadTreeTest, EntitiesThatMoveOrDieDuringTheWalkAreNeitherDuplicatedNorFreedEarly)
{
    Probe* mover = add({1550, 1550}).get();
    Probe* suicide = add({1550, 1550}).get();
    const auto victim = add({1550, 1550});
    const auto withered = add({1550, 1550});
    const tools::WeakRef<Probe> suicideRef = suicide;
    // Moves into a quarter that is walked later, where it must not be shown a second time.
    mover->onShown = [&] { mover->setPosition({15, 15}); };
    suicide->onShown = [&] {
        suicide->kill();
        victim->kill();
        // The running callback is a member of the probe, so the walk must hold the probe until it
        // returns.
        EXPECT_TRUE(suicideRef);
    };
    // Cleared without kill(), so the probe is still shown once before the layer drops it.
    withered->setFlag(entity::EntityFlag::Alive, false);

    render();
    EXPECT_THAT(collect(), testing::ElementsAre(mover));
    EXPECT_EQ(mover->shownCount, 1);
    EXPECT_FALSE(suicideRef);
    EXPECT_EQ(victim->shownCount, 0);
    EXPECT_EQ(withered->shownCount, 1);
    EXPECT_EQ(withered->getLayer(), nullptr);
}

TEST_F(QuadTreeTest, ScriptsMayClearAndRefillTheLayerAtAnyTime)
{
    // A plain pointer, because m_layer is already null when the destroyed probe calls spawn below.
    layer::QuadTreeEntityLayer* layer = m_layer.get();
    int spawned = 0;
    const auto spawn = [&] { spawned += layer->add(Probe::at({15, 15})); };
    add({15, 15})->onShown = [&] { layer->clear(); };
    add({15, 15})->onDestroyed = spawn;
    // The first probe clears the layer, which destroys the second, whose callback adds a new one.
    // That one must outlast the clearing.
    render();
    ASSERT_EQ(collect().size(), 1);

    add({15, 15})->onDestroyed = spawn;
    const auto survivor = add({15, 15});
    m_layer.reset();
    EXPECT_EQ(spawned, 1) << "a layer that is being destroyed takes nothing";
    EXPECT_EQ(survivor->getLayer(), nullptr);
    // One change for joining and one for being let go.
    EXPECT_EQ(survivor->layerChanges, 2);
}

} // namespace
