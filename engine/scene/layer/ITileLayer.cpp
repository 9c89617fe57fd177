#include "engine/scene/layer/ITileLayer.h"

#include "engine/scene/DamagedStream.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/tools/String.h"

#include <limits>

namespace kro::scene::layer {

namespace {

/// The stream counts them in one byte.
constexpr std::size_t kMaxStoredSubLayers = std::numeric_limits<std::uint8_t>::max();

/// One counter for all layers, so that an entity that changes layers cannot bring a number along that is in use.
std::uint32_t s_lastEntityPass = 0;

ITileLayer::SubLayerPtr createSubLayer(std::uint64_t classKey, Scene& scene)
{
    const SceneManager& manager = SceneManager::instance();
    if (!manager.hasLayerFactory(classKey))
        throw tools::Exception("Scene", SceneManager::describeUnknownClass(classKey));

    const LayerPtr layer = manager.createLayer(classKey, scene);
    auto* subLayer = dynamic_cast<TileEntityLayer*>(layer.get());
    if (!subLayer)
        throw DamagedStream("a sub-layer is not a tile entity layer");
    return subLayer;
}

} // namespace

// Loops whose sub-layers may run scripts go by index, because the list may grow under them. It never shrinks.

ITileLayer::~ITileLayer()
{
    for (const SubLayerPtr& subLayer : m_subLayers) {
        subLayer->m_tileLayer = nullptr;
        subLayer->setScene(nullptr);
    }
}

void ITileLayer::attachLayer(const SubLayerPtr& subLayer)
{
    assert(!subLayer->m_tileLayer);
    m_subLayers.push_back(subLayer);
    subLayer->m_tileLayer = this;
    subLayer->setScene(getScene());
    subLayer->onAttached();
    if (const Scene* scene = getScene())
        subLayer->resize(scene->getTiles().getSize(), scene->getTiles().getStride());
}

void ITileLayer::beginEntityPass()
{
    m_entityPass = ++s_lastEntityPass;
}

void ITileLayer::renderTileEntities(render::Context& context, vec2i coords)
{
    for (std::size_t i = 0; i < m_subLayers.size(); ++i) // NOLINT(modernize-loop-convert): drawing runs scripts
        m_subLayers[i]->drawTile(context, coords, m_entityPass);
}

void ITileLayer::setScene(Scene* scene)
{
    ILayer::setScene(scene);
    for (const SubLayerPtr& subLayer : m_subLayers)
        subLayer->setScene(scene);
}

void ITileLayer::onAttached()
{
    if (const Scene* scene = getScene())
        resize(scene->getTiles().getSize(), scene->getTiles().getStride());
    for (const SubLayerPtr& subLayer : m_subLayers)
        subLayer->onAttached();
}

void ITileLayer::resize(vec2i size, std::int32_t stride)
{
    getPolicy().resize(size, stride);
    // When an entity that is cut away resizes the scene once more, that later size is the one to keep.
    const std::uint32_t resizeCount = ++m_resizeCount;
    for (std::size_t i = 0; i < m_subLayers.size() && resizeCount == m_resizeCount; ++i)
        m_subLayers[i]->resize(size, stride);
}

void ITileLayer::clear()
{
    for (std::size_t i = 0; i < m_subLayers.size(); ++i) // NOLINT(modernize-loop-convert): clearing runs scripts
        m_subLayers[i]->clear();
}

void ITileLayer::serialize(io::IStream& stream) const
{
    std::vector<const TileEntityLayer*> stored;
    for (const SubLayerPtr& subLayer : m_subLayers) {
        if (subLayer->isStored() && stored.size() < kMaxStoredSubLayers)
            stored.push_back(subLayer.get());
    }

    stream.writeU8(static_cast<std::uint8_t>(stored.size()));
    for (const TileEntityLayer* subLayer : stored) {
        stream.writeU64(subLayer->getClassKey());
        stream.writeBool(subLayer->isVisible());
        stream.writeBool(subLayer->storesData());
        subLayer->serialize(stream);
    }
}

void ITileLayer::deserialize(io::IStream& stream)
{
    assert(getScene());
    const int count = stream.readU8();
    requireIntact(stream);
    for (int i = 0; i < count; ++i) {
        const std::uint64_t classKey = stream.readU64();
        requireIntact(stream);
        const SubLayerPtr subLayer = createSubLayer(classKey, *getScene());
        attachLayer(subLayer);
        subLayer->setVisible(stream.readBool());
        subLayer->setStoresData(stream.readBool());
        subLayer->deserialize(stream);
    }
}

} // namespace kro::scene::layer
