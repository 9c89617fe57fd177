/*
 * Checks how the tile entity layer files entities under tiles, and that it keeps its books right
 * when entities move, die or change the scene in the middle of a frame. The tests put probes on a
 * 4 by 4 hex map, then move them, resize the scene or draw it, and look at which tile lists them
 * afterwards. Probes run callbacks when shown and when destroyed, which lets a test act from
 * inside the layer's own loops.
 */
#include "engine/scene/layer/QuadTreeEntityLayer.h"
#include "tests/scene/support/HexMap.h"
#include "tests/scene/support/Probe.h"

#include <cmath>

namespace {

using namespace kro;
using namespace kro::scene;
using test::Probe;
using testing::ElementsAre;
using testing::IsEmpty;

class TileEntityLayerTest : public testing::Test, public test::SceneWorld {
protected:
    // The layer holds a reference of its own, so a caller may drop the returned pointer and the
    // probe lives on.
    auto add(vec2i coords, std::int32_t depth = 0)
    {
        auto probe = Probe::at(centreOf(coords), depth);
        EXPECT_TRUE(m_map.actors->add(probe));
        return probe;
    }

    vec2f centreOf(vec2i coords) { return m_map.policy().coordsToWorld(coords); }

    entity::EntityList entitiesOn(vec2i coords) const
    {
        const auto entities = m_map.actors->getEntities(coords);
        return {entities.begin(), entities.end()};
    }

    test::HexMap m_map{*this, {4, 4}};
};

TEST_F(TileEntityLayerTest, FilesEntitiesByTileFromBackToFront)
{
    const auto first = add({1, 1}, 5);
    const auto back = add({1, 1}, 9);
    const auto second = add({1, 1}, 5);
    // Depth 9 is farther back than 5, and equal depths keep the order in which they were added.
    EXPECT_THAT(entitiesOn({1, 1}), ElementsAre(back.get(), first.get(), second.get()));
    EXPECT_EQ(m_map.actors->pick(centreOf({1, 1}), 0), first.get());
    EXPECT_EQ(m_map.actors->pick(centreOf({1, 1}) + vec2f(5, 0), 50), nullptr);

    first->setPosition(centreOf({2, 0}));
    // A place off the map is filed at the grid's edge, here column 0 and row 3.
    second->setPosition({-900, 9000});
    // A tile named by the entity wins over its position, which is still on {1, 1}. Assigning the
    // field tells the layer nothing, hence the explicit update.
    back->tile = &m_map.tile({3, 2});
    back->updateLayerPlacement();
    EXPECT_THAT(entitiesOn({1, 1}), IsEmpty());
    EXPECT_THAT(entitiesOn({2, 0}), ElementsAre(first.get()));
    EXPECT_THAT(entitiesOn({0, 3}), ElementsAre(second.get()));
    EXPECT_THAT(entitiesOn({3, 2}), ElementsAre(back.get()));

    // No tile follows from such a position, yet the entity must not fall out of its layer.
    second->setPosition({NAN, -INFINITY});
    EXPECT_EQ(second->getLayer(), m_map.actors.get());
}

TEST_F(TileEntityLayerTest, ResizingDropsOnlyTheEntitiesOfTilesThatGo)
{
    const auto kept = add({2, 0});
    const auto cut = add({3, 0});
    bool sawItsTile = false;
    // Only the layer holds this probe, so the resize destroys it. The weak reference shows whether
    // its tile still exists at that moment: entities must go before their tiles.
    add({3, 1})->onDestroyed = [&, tile = tools::WeakRef(&m_map.tile({3, 1}))] { sawItsTile = bool(tile); };

    m_map.scene.resize(3, 7);
    EXPECT_TRUE(sawItsTile);
    EXPECT_EQ(cut->getLayer(), nullptr);
    EXPECT_EQ(m_map.actors->remove(*cut), nullptr);
    EXPECT_THAT(entitiesOn({2, 0}), ElementsAre(kept.get()));
    EXPECT_EQ(m_map.actors->remove(*kept), kept.get());
    EXPECT_THAT(entitiesOn({2, 0}), IsEmpty());

    // With no tiles left there is nowhere to file an entity, so `add` refuses it.
    m_map.scene.clear();
    EXPECT_FALSE(m_map.actors->add(kept));
}

TEST_F(TileEntityLayerTest, EntitiesThatMoveOrDieWhileDrawnAreNeitherDuplicatedNorFreedEarly)
{
    const auto effects = tools::makeIntrusive<layer::QuadTreeEntityLayer>(Rect{}, 1);
    // These three are kept as raw pointers, so that the test does not keep them alive itself.
    // `victim` is held, because its counter is read after its death.
    Probe* mover = add({1, 2}).get();
    Probe* jumper = add({1, 2}).get();
    Probe* suicide = add({1, 2}).get();
    const auto victim = add({1, 2});
    const tools::WeakRef<Probe> suicideRef = suicide;
    mover->onShown = [&] { mover->setPosition(centreOf({1, 0})); };
    jumper->onShown = [&] { effects->add(jumper); };
    suicide->onShown = [&] {
        suicide->kill();
        // `victim` was added last at the same depth, so it dies before its turn and must not be
        // shown.
        victim->kill();
        EXPECT_TRUE(suicideRef);
    };

    m_map.draw();
    EXPECT_THAT(entitiesOn({1, 2}), IsEmpty());
    EXPECT_THAT(entitiesOn({1, 0}), ElementsAre(mover));
    EXPECT_EQ(mover->shownCount, 1);
    EXPECT_EQ(jumper->getLayer(), effects.get());
    EXPECT_FALSE(suicideRef);
    EXPECT_EQ(victim->shownCount, 0);
    m_map.draw();
    EXPECT_EQ(mover->shownCount, 2);
}

TEST_F(TileEntityLayerTest, ScriptsMayDoAnythingToTheSceneWhileDrawnOrDestroyed)
{
    // Seven deeds, tried in all 49 pairs. The probe added by the last one has no callbacks, so it
    // sets off nothing further. Rendering from inside a callback must not go round without end.
    const std::vector<std::function<void()>> deeds{
        [&] { m_map.scene.clear(); },
        [&] { m_map.scene.resize(1, 1); },
        [&] { m_map.scene.resize(9, 9); },
        [&] { m_map.terrain->clear(); },
        [&] { m_map.scene.render(); },
        [&] { m_map.camera->setFlipped(!m_map.camera->isFlipped()); },
        [&] {
            m_map.actors->add(Probe::at({200, 200}));
        },
    };
    for (const auto& whileDrawn : deeds) {
        for (const auto& whileDestroyed : deeds) {
            m_map.resize({4, 4});
            for (const vec2i coords : {vec2i(2, 1), {2, 1}, {1, 0}}) {
                const auto probe = add(coords);
                probe->onShown = whileDrawn;
                probe->onDestroyed = whileDestroyed;
            }
            m_map.scene.render();
            m_map.scene.resize(2, 2);
            m_map.scene.clear();

            entity::EntityList left;
            m_map.actors->collect(left);
            EXPECT_THAT(left, IsEmpty());
            // A callback may resize the scene during the final `clear`, so the size itself is not
            // fixed. Terrain and scene only have to agree on it.
            EXPECT_EQ(m_map.terrain->getGridSize(), m_map.scene.getTiles().getSize());
        }
    }
}

} // namespace
