/*
 * Stores the tile size and the clearing mode in a fixed order that reading must repeat, since
 * nothing in the stream labels a value; a layer that is not stored writes nothing.
 */
#include "engine/scene/layer/IOverlayTileLayer.h"

#include "engine/scene/DamagedStream.h"
#include "engine/scene/Scene.h"

namespace kro::scene::layer {

vec2i IOverlayTileLayer::getGridSize() const
{
    // Without a scene the grid counts as empty.
    return getScene() ? getScene()->getTiles().getSize() : vec2i(0, 0);
}

void IOverlayTileLayer::serialize(io::IStream& stream) const
{
    if (!isStored())
        return;
    stream.writeFloat(m_tileSize.x);
    stream.writeFloat(m_tileSize.y);
    stream.writeU32(0); // Reserved.
    stream.writeBool(m_clearsAfterDrawing);
}

void IOverlayTileLayer::deserialize(io::IStream& stream)
{
    m_tileSize.x = stream.readFloat();
    m_tileSize.y = stream.readFloat();
    stream.readU32(); // Reserved.
    m_clearsAfterDrawing = stream.readBool();
    requireIntact(stream);
}

} // namespace kro::scene::layer
