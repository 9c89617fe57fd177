/*
 * Checks that scene layers and entities survive being written to bytes and read back, that their
 * byte layout stays fixed, and that broken input ends in an exception. The fixture fills a small
 * hex map and a quad tree with known content; `store` turns an object into bytes, and `load`
 * builds a fresh layer from them for a second scene, `m_target`. Several tests store the loaded
 * copy again and compare bytes, which also covers fields without a check of their own. The layout
 * tests write the expected bytes by hand instead.
 */
#include "engine/scene/Brush.h"
#include "engine/scene/DamagedStream.h"
#include "engine/scene/entity/Plane.h"
#include "engine/scene/layer/HexOverlayTileLayer.h"
#include "engine/scene/layer/QuadTreeEntityLayer.h"
#include "engine/tools/CriticalError.h"
#include "engine/tools/ScopeExit.h"
#include "tests/io/support/MemoryStream.h"
#include "tests/scene/support/HexMap.h"
#include "tests/scene/support/Probe.h"

namespace {

using namespace kro;
using namespace kro::scene;
using entity::EntityFlag;
using entity::EntityList;
using test::MemoryStream;

template <class Stored>
std::string store(const Stored& stored)
{
    MemoryStream stream;
    stored.serialize(stream);
    return stream.getBytes();
}

entity::EntityPtr makePlane(vec2f position = {})
{
    auto plane = tools::makeIntrusive<entity::Plane>();
    plane->setPosition(position);
    return plane;
}

EntityList collect(const layer::IEntityLayer& layer)
{
    EntityList entities;
    layer.collect(entities);
    return entities;
}

class StoredLayerTest : public testing::Test, public test::SceneWorld {
protected:
    // Each layer gets a parent with one child, which is stored, and a plane without the `Stored`
    // flag, which must be left out. One tile has no brush, to cover the null case. `m_target`
    // takes the map's 2 by 2 size, because terrain data for another size is refused.
    StoredLayerTest()
    {
        m_map.drawable({1, 1}) = {m_map.markedGround, test::kBlue, 9, layer::TileVariant::Mirrored};
        m_map.drawable({0, 0}).brush = nullptr;
        for (layer::IEntityLayer* layer :
             std::initializer_list<layer::IEntityLayer*>{m_map.actors.get(), m_tree.get()}) {
            const auto parent = makePlane({200, 160});
            parent->addChild(makePlane({1, 2}));
            layer->add(parent);
            const auto passing = makePlane();
            passing->setFlag(EntityFlag::Stored, false);
            layer->add(passing);
        }
        m_target.resize(2, 2);
    }

    /// Into a layer from the factory, as a map would be loaded.
    template <class Layer>
    tools::TIntrusiveSmartPointer<Layer> load(const std::string& bytes)
    {
        const layer::LayerPtr layer = getSceneManager().createLayer(Layer::kClassKey, m_target);
        MemoryStream stream(bytes);
        layer->deserialize(stream);
        m_isReadToTheEnd = stream.isEOF();
        // The reference count lives in the object, so a second smart pointer made from the raw one
        // shares it, and the layer outlives the local pointer.
        return static_cast<Layer*>(layer.get());
    }

    template <class Layer>
    void expectDamageToBeAnError(const Layer& layer)
    {
        const std::string bytes = store(layer);
        // Starts with the empty stream and ends one byte short of the whole.
        for (std::size_t length = 0; length < bytes.size(); ++length)
            EXPECT_THROW(load<Layer>(bytes.substr(0, length)), DamagedStream) << length;

        // A changed byte may well make another valid stream; then that one must be safe to show.
        const auto former =
            setCriticalErrorHandler([](std::string_view text) { throw DamagedStream(std::string(text)); });
        // Until this guard runs, a critical error throws, so the loop below can go on to the next
        // byte. The former handler comes back even if an unexpected exception leaves the function.
        const tools::ScopeExit restore([former] { setCriticalErrorHandler(former); });
        m_target.getRenderQueue().setCamera(m_map.camera.get());
        for (std::size_t place = 0; place < bytes.size(); ++place) {
            std::string damaged = bytes;
            damaged[place] = '\xFF';
            try {
                load<Layer>(damaged)->render(m_target.getRenderQueue(), m_map.camera->getViewRect());
            } catch (const tools::Exception&) {
            }
        }
    }

    // Bases are constructed before members, so the world is ready when the map adds its brushes
    // and textures to it.
    test::HexMap m_map{*this, {2, 2}};
    tools::TIntrusiveSmartPointer<layer::QuadTreeEntityLayer> m_tree =
        new layer::QuadTreeEntityLayer({0, 800, -100, 700}, 3);
    Scene m_target{[] { return std::make_unique<ITile>(); }};
    bool m_isReadToTheEnd = false;
};

TEST_F(StoredLayerTest, AnEntityRecordHasItsFixedLayoutAndRaisesTheNextId)
{
    // Seven four-byte fields and a one-byte child count make 29 bytes. The first field is the id:
    // once 4,000,000 has been read, the next new entity must get 4,000,001, so that new ids do not
    // meet loaded ones.
    MemoryStream record;
    record.writeU32(4'000'000);
    record.writeFloat(1.5F);
    record.writeFloat(-7.9F);
    record.writeI32(-3);
    record.writeI32(2);
    record.writeFloat(90);
    record.writeU32(0x401);
    record.writeU8(0);

    const auto probe = test::Probe::at({});
    EXPECT_TRUE(probe->deserialize(record, nullptr));
    EXPECT_EQ(std::tuple(probe->getPosition(), probe->getDepth(), probe->getLevel(), probe->getRotation()),
              std::tuple(vec2f(1.5F, -7.9F), -3, 2, 90));
    EXPECT_EQ(store(*probe), record.getBytes());
    EXPECT_EQ(makePlane()->getId(), 4'000'001);
    // A killed entity leaves no bytes at all, not even an empty record.
    probe->kill();
    EXPECT_EQ(store(*probe), "");
}

TEST_F(StoredLayerTest, TerrainComesBackWithItsTilesAndStoredSubLayers)
{
    // The terrain now has two sub-layers, but this one is not stored, so a single one must come
    // back.
    const auto passing = tools::makeIntrusive<layer::TileEntityLayer>();
    passing->setStored(false);
    m_map.terrain->attachLayer(passing);
    m_map.terrain->setFlag(layer::HexLayerFlag::DepthOfField);

    const auto terrain = load<layer::HexTileLayer>(store(*m_map.terrain));
    EXPECT_TRUE(m_isReadToTheEnd);
    EXPECT_EQ(store(*terrain), store(*m_map.terrain));
    EXPECT_EQ(terrain->getDrawable({1, 1})->brush, m_map.markedGround);
    EXPECT_EQ(terrain->getDrawable({1, 1})->variant, layer::TileVariant::Mirrored);
    ASSERT_EQ(terrain->getSubLayers().size(), 1);
    const auto entities = terrain->getSubLayers()[0]->getEntities({1, 1});
    ASSERT_EQ(entities.size(), 1);
    // A child's position is relative to its parent: (200, 160) + (1, 2).
    EXPECT_EQ(entities[0]->getChildren().at(0)->getWorldPosition(), vec2f(201, 162));

    // The stored grid is 2 by 2, which no longer fits the target.
    m_target.resize(3, 2);
    EXPECT_THROW(load<layer::HexTileLayer>(store(*m_map.terrain)), DamagedStream);
}

TEST_F(StoredLayerTest, TerrainHasItsFixedLayout)
{
    MemoryStream expected;
    for (const float length : {160.0F, 80.0F, 170.0F, 110.0F, 10.0F, 40.0F})
        expected.writeFloat(length);
    expected.writeI32(3);
    expected.writeU32(1024 | 32);
    expected.writeString(test::HexMap::kMaskName);
    // Taken before the tiles are appended, because this is all that a terrain writes once it no
    // longer stores its data.
    const std::string settings = expected.getBytes();

    for (const std::int32_t value : {2, 2, 0, 2})
        expected.writeI32(value);
    // A tile takes 14 bytes: eight for the brush id, then the variant, the blend priority 9 and
    // four colour bytes.
    for (const char variant : {'\x00', '\x02', '\x81', '\xFF'}) {
        expected.writeU64(variant == 0 ? 0 : m_map.ground->getId());
        // The variant is joined on as a `char`, since a zero byte inside the literal would end the
        // string. The escape stops before the R, which is no hex digit.
        expected.writeText(variant + std::string("\x09RGBA"));
    }
    expected.writeU8(1);
    expected.writeU64(tools::hashString("TileEntityLayer"));
    expected.writeU8(0); // Not visible.
    expected.writeU8(1);
    expected.writeU32(0);

    const auto terrain = load<layer::HexTileLayer>(expected.getBytes());
    const layer::DrawableTile& second = *terrain->getDrawable({0, 1});
    EXPECT_EQ(std::tuple(second.brush, second.variant, second.blendPriority, second.tint),
              std::tuple(m_map.ground, layer::TileVariant::Mirrored, 9, color('R', 'G', 'B', 'A')));
    EXPECT_FALSE(terrain->getSubLayers().at(0)->isVisible());
    // Here the variant bytes 0x81 and 0xFF must come back unchanged as well.
    EXPECT_EQ(store(*terrain), expected.getBytes());
    terrain->setStoresData(false);
    EXPECT_EQ(store(*terrain), settings);
}

TEST_F(StoredLayerTest, AQuadTreeHasItsFixedLayout)
{
    MemoryStream expected;
    expected.writeU16(3);
    for (const float edge : {0.0F, 800.0F, -100.0F, 700.0F})
        expected.writeFloat(edge);
    // One, although the tree holds two entities: the other lacks the `Stored` flag.
    expected.writeU32(1);
    expected.writeU64(tools::hashString("Plane"));
    const EntityList entities = collect(*m_tree);
    const auto stored = std::ranges::find_if(entities, [](const auto& e) { return e->hasFlag(EntityFlag::Stored); });
    ASSERT_NE(stored, entities.end());
    EXPECT_EQ(store(*m_tree), expected.getBytes() + store(**stored));

    // Depth, four edges and the entity count, all zero. A tree with no extent and no entities must
    // still load.
    const std::string bareRoot(2 + 16 + 4, '\0');
    EXPECT_EQ(store(*load<layer::QuadTreeEntityLayer>(bareRoot)), bareRoot);
}

TEST_F(StoredLayerTest, CountsMatchTheRecordsThatFollow)
{
    const auto crowded = makePlane({700, 0});
    // Children 0, 50, 100 and so on are not alive, which leaves 294 of 300. The child count is a
    // single byte, so it must stop at 255, with as many records after it, and not wrap to 294 -
    // 256 = 38.
    for (int i = 0; i < 300; ++i) {
        const auto child = makePlane();
        child->setFlag(EntityFlag::Alive, i % 50 != 0);
        crowded->addChild(child);
    }
    // Child 0 is not alive, so a chain hung on it would not be stored. Under child 1, a hundred
    // generations have to be written and read.
    entity::IEntity* youngest = crowded->getChildren()[1].get();
    for (int i = 0; i < 100; ++i) {
        youngest->addChild(makePlane());
        youngest = youngest->getChildren()[0].get();
    }
    m_tree->add(crowded);

    const auto tree = load<layer::QuadTreeEntityLayer>(store(*m_tree));
    EXPECT_TRUE(m_isReadToTheEnd);
    EXPECT_EQ(tree->getBounds(), m_tree->getBounds());
    EXPECT_EQ(tree->getDepth(), 3);
    ASSERT_EQ(collect(*tree).size(), 2);
    EXPECT_EQ(collect(*tree)[1]->getChildren().size(), 255);
}

TEST_F(StoredLayerTest, AnOverlayKeepsItsTileSizeAndMode)
{
    const auto overlay = tools::makeIntrusive<layer::HexOverlayTileLayer>(160, 80, 40);
    overlay->setClearsAfterDrawing(false);
    // Thirteen bytes fit three four-byte lengths and one byte for the mode.
    EXPECT_EQ(store(*overlay).size(), 13);
    const auto loaded = load<layer::HexOverlayTileLayer>(store(*overlay));
    EXPECT_EQ(vec2f(loaded->getTileWidth(), loaded->getTileHeight()), vec2f(160, 80));
    EXPECT_FALSE(loaded->clearsAfterDrawing());
    expectDamageToBeAnError(*overlay);
}

TEST_F(StoredLayerTest, ADamagedStreamIsAnError)
{
    expectDamageToBeAnError(*m_tree);
    expectDamageToBeAnError(*m_map.terrain);

    // Records that each hold the next one as their child.
    constexpr std::size_t kFieldsBeforeChildCount = 28;
    // Each record is 28 zero bytes, a child count of 1 and the class key of that child. A reader
    // that followed them without a limit would need 100,000 nested calls and could run off the
    // stack before it threw anything.
    MemoryStream nested;
    for (int i = 0; i < 100'000; ++i) {
        nested.writeText(std::string(kFieldsBeforeChildCount, '\0'));
        nested.writeU8(1);
        nested.writeU64(entity::Plane::kClassKey);
    }
    EXPECT_THROW(makePlane()->deserialize(nested, nullptr), DamagedStream);
}

TEST_F(StoredLayerTest, UnknownClassesAreNamed)
{
    MemoryStream subLayers;
    subLayers.writeU8(1);
    subLayers.writeU64(12345);
    // The base class is called directly, so the stream needs only the sub-layer part and none of
    // the terrain's own settings.
    EXPECT_THAT([&] { m_map.terrain->ITileLayer::deserialize(subLayers); },
                testing::ThrowsMessage<tools::Exception>("Class/Structure with key \"12345\" is not registered."));

    // A probe's class key is 0, which has no registered class. Storing it works, and the error
    // comes on loading.
    m_tree->add(test::Probe::at({}));
    EXPECT_CRITICAL_ERROR(load<layer::QuadTreeEntityLayer>(store(*m_tree)), "with key \"0\" is not registered");
}

} // namespace
