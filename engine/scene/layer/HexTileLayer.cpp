/*
 * Holds the terrain of a hex map and leaves its drawing to a HexTerrainPass made for the frame.
 * The drawables form a grid of their own beside the scene's tiles, and resizing and clearing
 * change it together with the base layer. Settings are stored ahead of the tile data, and reading
 * must follow the same order: settings, attaching, drawables, base layer.
 */
#include "engine/scene/layer/HexTileLayer.h"

#include "engine/render/RenderQueue.h"
#include "engine/render/TextureResource.h"
#include "engine/scene/DamagedStream.h"
#include "engine/scene/Scene.h"
#include "engine/scene/layer/HexTerrainPass.h"

namespace kro::scene::layer {

namespace {

/// In the order of the stream.
constexpr std::array kStoredLengths{&HexTileLayerParams::tileWidth,    &HexTileLayerParams::tileHeight,
                                    &HexTileLayerParams::imageWidth,   &HexTileLayerParams::imageHeight,
                                    &HexTileLayerParams::groundOffset, &HexTileLayerParams::levelHeight};

constexpr std::int32_t kReserved = 0;

} // namespace

HexTileLayer::HexTileLayer(const HexTileLayerParams& params, std::string maskName)
    : m_params(params)
    , m_maskName(std::move(maskName))
{
    m_policy.loadMasks(m_maskName, m_params.maskCount);
}

HexTileLayer::HexTileLayer(Scene* scene) : ITileLayer(scene)
{
    // Called here because a virtual call from the base constructor would not reach this class's
    // override.
    onAttached();
}

// The scripts of the last entities may still call this layer, so they run while it is whole.
HexTileLayer::~HexTileLayer()
{
    clear();
}

Rect HexTileLayer::getBounds() const
{
    const vec2f size = getGridSize();
    return {0, size.x * hex::kColumnStep * m_params.tileWidth, 0, size.y * m_params.tileHeight};
}

void HexTileLayer::setTextures(TextureHandle terrain, TextureHandle transitions)
{
    m_terrainTexture = std::move(terrain);
    m_transitionTexture = std::move(transitions);
}

void HexTileLayer::setSpecialBrush(SpecialBrush role, const Brush* brush)
{
    // The layer keeps a plain pointer and does not own the brush. A role left null draws nothing.
    m_specialBrushes[static_cast<std::size_t>(role)] = brush;
}

void HexTileLayer::setTransitions(const Brush* terrain, const TileTransitionSet& transitions)
{
    m_transitions[terrain] = transitions;
}

void HexTileLayer::onAttached()
{
    Scene* scene = getScene();
    if (scene && hasFlag(HexLayerFlag::HexLayout))
        scene->setGridStride(hex::kGridStride);
    ITileLayer::onAttached();
}

void HexTileLayer::resize(vec2i size, std::int32_t stride)
{
    m_drawables.setLayout(stride);
    m_drawables.resize(size);
    ITileLayer::resize(size, stride);
}

void HexTileLayer::render(render::RenderQueue& queue, const Rect& view)
{
    // A pass needs both the scene and the camera; the queue serves only to supply the latter.
    if (getScene() && queue.getCamera())
        HexTerrainPass(*this, *queue.getCamera()).draw(view);
}

void HexTileLayer::clear()
{
    // The base goes first, so that scripts of the leaving entities still find the drawables.
    ITileLayer::clear();
    m_drawables.resize({0, 0});
}

void HexTileLayer::serialize(io::IStream& stream) const
{
    if (!isStored())
        return;
    for (const auto length : kStoredLengths)
        stream.writeFloat(m_params.*length);
    stream.writeI32(m_params.maskCount);
    stream.writeU32(m_flags.getBits());
    stream.writeString(m_maskName);
    if (!storesData())
        return;

    // readDrawables takes these four in the same order. The records that follow carry no
    // coordinates, so their order alone tells which tile they belong to.
    for (const std::int32_t value : {getGridSize().x, getGridSize().y, kReserved, m_drawables.getStride()})
        stream.writeI32(value);
    for (const DrawableTile& drawable : m_drawables)
        drawable.serialize(stream);
    ITileLayer::serialize(stream);
}

void HexTileLayer::deserialize(io::IStream& stream)
{
    readSettings(stream);
    // The flags just read may ask for the hex stride, which has to be set before readDrawables
    // compares strides.
    onAttached();
    if (!storesData())
        return;
    readDrawables(stream);
    ITileLayer::deserialize(stream);
}

void HexTileLayer::readSettings(io::IStream& stream)
{
    for (const auto length : kStoredLengths)
        m_params.*length = stream.readFloat();
    m_params.maskCount = stream.readI32();
    m_flags = tools::Flags<HexLayerFlag>::fromBits(stream.readU32());
    m_maskName = stream.readString();
    // Comes before the name and the count are used to load masks.
    requireIntact(stream);
    m_policy.loadMasks(m_maskName, m_params.maskCount);
}

void HexTileLayer::readDrawables(io::IStream& stream)
{
    // The braces matter: they guarantee that x is read before y, which parentheses would not.
    const vec2i size{stream.readI32(), stream.readI32()};
    stream.readI32(); // Reserved.
    const std::int32_t stride = stream.readI32();
    requireIntact(stream);
    // The loop below reads one record for each drawable of the present grid, so another size or
    // stride would put records on the wrong tiles.
    if (!getScene() || size != getGridSize() || stride != m_drawables.getStride())
        throw DamagedStream("the terrain does not match the scene's grid");

    for (DrawableTile& drawable : m_drawables)
        drawable.deserialize(stream);
    requireIntact(stream);
}

} // namespace kro::scene::layer
