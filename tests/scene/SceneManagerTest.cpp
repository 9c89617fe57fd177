/*
 * Checks the scene manager's list of scenes and its creation of layers and entities from hashed
 * class names.
 */
#include "engine/scene/Scene.h"
#include "engine/scene/entity/IEntity.h"
#include "tests/scene/SpriteFixture.h"

namespace kro::scene {
namespace {

using namespace test;
using SceneManagerTest = SpriteFixture;

tools::TOwnedPointer<Scene> makeScene()
{
    return std::make_shared<Scene>([] { return std::make_unique<ITile>(); });
}

TEST_F(SceneManagerTest, KeepsScenesInOrder)
{
    const std::array scenes{makeScene(), makeScene(), makeScene()};
    for (const auto& scene : scenes)
        getSceneManager().addScene(scene);
    // This scene was not added, so removing it must change nothing. The temporary lives until the
    // call returns.
    getSceneManager().removeScene(makeScene().get());
    getSceneManager().removeScene(scenes[0].get());
    EXPECT_THAT(getSceneManager().getScenes(), testing::ElementsAre(scenes[1], scenes[2]));
    // The array's own reference is the last one, so the manager has released the scene.
    EXPECT_EQ(scenes[0].use_count(), 1);
}

TEST_F(SceneManagerTest, MakesEveryStoredClassFromItsKey)
{
    const auto scene = makeScene();
    // An object must report the key it was made from, or a stored class could not be found again.
    for (const char* name : {"QuadTreeEntityLayer", "TileEntityLayer", "HexTileLayer", "HexOverlayTileLayer"})
        EXPECT_EQ(getSceneManager().createLayer(tools::hashString(name), *scene)->getClassKey(),
                  tools::hashString(name));
    for (const char* name : {"Plane", "Lines"})
        EXPECT_EQ(getSceneManager().createEntity(tools::hashString(name))->getClassKey(), tools::hashString(name));
    // The key has to be printed unsigned; as a signed number it would read -1.
    EXPECT_CRITICAL_ERROR(std::ignore = getSceneManager().createEntity(UINT64_MAX),
                          "Class/Structure with key \"18446744073709551615\" is not registered.");
}

} // namespace
} // namespace kro::scene
