/*
 * Draws a hex terrain from back to front, so that nearer tiles paint over those behind them. The
 * view is turned into column and row limits, which are then walked tile by tile: column, top,
 * entities. Two neighbours are blended by whichever of them is drawn later, when both are known to
 * be in place. One quad is reused throughout and keeps its colours, level and saturation until
 * they are overwritten, so the order of the drawing calls matters.
 */
#include "engine/scene/layer/HexTerrainPass.h"

#include "engine/render/RenderManager.h"
#include "engine/scene/Brush.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/tools/Math.h"

#include <cmath>

namespace kro::scene::layer {

namespace {

// Images overhang their boxes, and entities stand taller still.
constexpr int kOverhangTiles = 1;
constexpr int kEntityReachRows = 3;

/// The top edge of a column piece is lit as if it lay this many levels higher.
constexpr float kColumnTopLightLevels = 2.6F;

/// Highlights count as lying on the top level, so that the depth of field leaves them sharp.
constexpr std::int8_t kHighlightLevel = 3;
// Out of 255, so about three quarters of full alpha.
constexpr std::uint8_t kRangeAlphaWithDepthOfField = 192;

/// The neighbours that are drawn before a tile, and what it casts onto each of them.
struct Behind {
    hex::Direction direction;
    SpecialBrush shadow;
};

constexpr std::array<Behind, 3> kBehind{{
    {hex::North, SpecialBrush::ShadowNorth},
    {hex::NorthWest, SpecialBrush::ShadowNorthWest},
    {hex::NorthEast, SpecialBrush::ShadowNorthEast},
}};

// Where these brushes overlap the last one lies on top, here the north-west one, whereas kBehind
// ends with north-east.
constexpr std::array kIncomingOrder{hex::North, hex::NorthEast, hex::NorthWest};

render::Context& getContext(std::uint64_t key)
{
    return *render::RenderManager::instance().findContext(key);
}

// Alpha is left alone: a channel of 200 at shade 0.8 becomes 160, and the tint stays as opaque as
// it was.
color applyShade(color tint, float shade)
{
    const auto scale = [shade](std::uint8_t channel) { return tools::toByte(channel * shade); };
    return {scale(tint.r), scale(tint.g), scale(tint.b), tint.a};
}

// Null means that there is nothing to draw. Both quad methods then return, so their callers need
// not check for brushes that were not set.
const BrushPart* getFrame(const Brush* brush)
{
    return brush ? brush->getFirstPart() : nullptr;
}

/// The layer draws a brush from its own texture, whichever sheet the brush is on; only the sheet's outlines fit.
const render::Outlines* findOutlines(const Brush& brush, const render::TextureResource* texture)
{
    return brush.getTexture() == texture ? brush.findOutlines(0) : nullptr;
}

} // namespace

HexTerrainPass::HexTerrainPass(HexTileLayer& layer, const render::ICamera& camera)
    : m_layer(layer)
    , m_params(layer.getParams())
    , m_scene(*layer.getScene())
    , m_camera(camera)
    , m_context(getContext(layer.hasFlag(HexLayerFlag::DepthOfField) ? material::kSpriteDof : material::kSprite))
    , m_projection(layer, &camera)
    , m_cameraLevel(std::min<std::int32_t>(camera.getLevel(), render::kNoLevel))
{
}

void HexTerrainPass::draw(const Rect& view)
{
    render::RenderManager::instance().flush();
    // The layers above draw with either of the two, and are to be lit like the terrain.
    for (const std::uint64_t key : {material::kSprite, material::kSpriteDof})
        getContext(key).ambientColor = m_scene.getAmbientColor();
    m_context.setCamera(&m_camera);

    m_layer.beginEntityPass();
    drawRows(computeWindow(view));
    // Reached also when drawRows stops early, so the quads added up to then are still drawn.
    m_context.flush();
}

HexTerrainPass::Window HexTerrainPass::computeWindow(const Rect& view) const
{
    const Rect area = view.movedBy(-m_projection.getOrigin());
    const double step = m_projection.getColumnStep();
    const double height = m_params.tileHeight;
    // Raised tiles reach into the view from below it.
    const double lowestRow = (area.minY - static_cast<double>(m_cameraLevel) * m_params.levelHeight) / height;

    // Turned over, a map of odd width has every second column half a tile higher, which makes one row more.
    const vec2i size = m_layer.getGridSize();
    // Cuts off the fraction, adds the margin and clamps: 4.7 with margin -1 gives 3. The upper
    // limit is applied last, so a grid without columns gets a last column of -1 and nothing is
    // visited.
    const auto limit = [](double place, int margin, std::int32_t last) {
        return std::min(std::max(tools::toInt32(std::trunc(place) + margin), 0), last);
    };
    // The first limits may exceed the last ones by one, so a view well beyond the right or top
    // edge gives an empty window. With minY 300, tile height 60, level height 20 and camera level
    // 3, lowestRow is (300 - 60) / 60 = 4, so firstTerrainRow is 3 and firstRow is 1.
    return {
        .firstColumn = limit(area.minX / step, -kOverhangTiles, size.x),
        .lastColumn = limit(area.maxX / step, kOverhangTiles, size.x - 1),
        .firstRow = limit(lowestRow, -kEntityReachRows, size.y + 1),
        .lastRow = limit(area.maxY / height, kOverhangTiles, size.y),
        .firstTerrainRow = limit(lowestRow, -kOverhangTiles, size.y + 1),
    };
}

// An axial row climbs half a tile with each column, so the rows from the top down, each from right to left, never
// draw a tile over one that is in front of it.
void HexTerrainPass::drawRows(const Window& window)
{
    constexpr std::int32_t kStride = hex::kGridStride;
    const std::uint32_t gridRevision = m_scene.getGridRevision();
    // Counted from the bottom of its column, a tile is in row + column / kStride. The highest
    // axial row is therefore met at the first column and the lowest at the last. With a stride of
    // 2, columns 4 to 9 and rows 1 to 5, the walk goes from 5 - 4 / 2 = 3 down to 1 - 9 / 2 = -3.
    const std::int32_t topRow = window.lastRow - window.firstColumn / kStride;
    const std::int32_t bottomRow = window.firstRow - window.lastColumn / kStride;

    for (std::int32_t row = topRow; row >= bottomRow; --row) {
        // Keeps row + column / kStride between firstRow and lastRow. In the same example, axial
        // row 3 runs from column min(9, 2 * 2 + 1) = 5 to max(4, 2 * -2) = 4, and column 5 still
        // counts as row 3 + 5 / 2 = 5.
        const std::int32_t right = std::min(window.lastColumn, kStride * (window.lastRow - row) + 1);
        const std::int32_t left = std::max(window.firstColumn, kStride * (window.firstRow - row));
        for (std::int32_t column = right; column >= left; --column) {
            drawTile({column, row}, row + column / kStride >= window.firstTerrainRow);
            // The window was computed for the old grid and means nothing for a new one.
            if (m_scene.getGridRevision() != gridRevision)
                return;
        }
    }
}

void HexTerrainPass::drawTile(vec2i shown, bool drawsTerrain)
{
    const std::optional<Cell> cell = findCell(shown);
    if (!cell || !cell->drawable->brush)
        return;
    if (m_layer.hasFlag(HexLayerFlag::HideUndiscovered) && !cell->tile->isDiscovered())
        return;

    // A tile above the camera's level keeps its column up to the cut but loses its top and its
    // entities. One below level 0 gets no terrain, though its entities may still be drawn.
    const bool showsTop = cell->getLevel() <= m_cameraLevel;
    if (drawsTerrain && cell->getLevel() >= 0) {
        const bool isShaded = m_layer.hasFlag(HexLayerFlag::FogShading) && cell->tile->isFogged();
        // Set again before a tile's terrain, because drawHighlight leaves it at 1.
        m_quad.saturation = isShaded ? m_layer.m_fogShade : 1;
        drawColumn(*cell);
        if (showsTop)
            drawTop(*cell);
    }
    // Entities come last, since their scripts may clear the scene and leave the pointers in the
    // cell dangling. Nothing after renderTileEntities may use the cell.
    if (showsTop) {
        m_layer.renderTileEntities(m_context, cell->tile->getCoords());
        // A script may have drawn something else with this context.
        m_context.setCamera(&m_camera);
    }
}

void HexTerrainPass::drawColumn(const Cell& cell)
{
    // A level 3 tile seen from camera level 1 gets a side for level 0 and the Inside image for
    // level 1. Seen from level 3 it gets sides for levels 0, 1 and 2, and drawTop adds the rest.
    for (std::int32_t level = 0; level < cell.getLevel() && level <= m_cameraLevel; ++level) {
        m_quad.level = static_cast<std::int8_t>(level);
        m_quad.topColor = applyShade({}, getShade(static_cast<float>(level) + kColumnTopLightLevels));
        m_quad.bottomColor = applyShade({}, getShade(static_cast<float>(level)));

        const bool isCut = level == m_cameraLevel;
        const vec2f size =
            isCut ? vec2f(m_params.imageWidth, m_params.imageHeight) : vec2f(m_params.sideWidth, m_params.sideHeight);
        addTileQuad(getSpecialBrush(isCut ? SpecialBrush::Inside : SpecialBrush::Side), cell, getRaise(level), size);
    }
}

void HexTerrainPass::drawTop(const Cell& cell)
{
    const DrawableTile& drawable = *cell.drawable;
    const float shade = getShade(static_cast<float>(cell.getLevel()));
    const Top top{cell, getRaise(cell.getLevel()), shade, applyShade(drawable.tint, shade)};
    m_quad.level = static_cast<std::int8_t>(cell.getLevel());

    drawShadows(top);
    // Needed although the shadows use the same tint: if none was drawn, the quad still holds the
    // gradient of the column or the colour of an earlier quad.
    setQuadColor(top.tint);
    addTileQuad(drawable.brush, cell, top.raise, {m_params.imageWidth, m_params.imageHeight},
                drawable.variant.has(TileVariant::Mirrored));
    drawOutgoingTransitions(top);
    drawIncomingTransitions(top);
    drawHighlight(top);
}

void HexTerrainPass::drawShadows(const Top& top)
{
    for (const Behind& behind : kBehind) {
        const std::optional<Cell> neighbour = findCell(top.cell.shown + hex::kOffsets[behind.direction]);
        // A missing neighbour, as at the edge of the map, gets no shadow.
        if (neighbour && neighbour->getLevel() < top.cell.getLevel())
            addBrushQuad(getSpecialBrush(behind.shadow), top.cell, top.raise, top.tint);
    }
}

void HexTerrainPass::drawOutgoingTransitions(const Top& top)
{
    const Cell& cell = top.cell;
    for (const Behind& behind : kBehind) {
        const std::optional<Cell> neighbour = findCell(cell.shown + hex::kOffsets[behind.direction]);
        if (!neighbour || !neighbour->drawable->brush)
            continue;
        // On one level the higher priority spills over the lower, and equal priorities blend
        // neither way.
        const bool coversTop = neighbour->getLevel() == cell.getLevel() &&
                               neighbour->drawable->blendPriority < cell.drawable->blendPriority;
        // The higher neighbour has a side piece at this tile's level for the transition to lie on.
        // At the camera's level that piece would be the cut Inside image, so nothing is blended
        // there.
        const bool facesColumn = neighbour->getLevel() > cell.getLevel() && cell.getLevel() < m_cameraLevel;
        // Seen from the neighbour, this tile lies in the opposite direction. The brush goes on the
        // neighbour's box, but at this tile's height.
        if (coversTop || (facesColumn && getTransitions(cell).blendsIntoSockets))
            addBrushQuad(getTransitions(cell).brushes[hex::opposite(behind.direction)], *neighbour, top.raise,
                         top.tint);
    }
}

void HexTerrainPass::drawIncomingTransitions(const Top& top)
{
    const Cell& cell = top.cell;
    for (const hex::Direction direction : kIncomingOrder) {
        const std::optional<Cell> neighbour = findCell(cell.shown + hex::kOffsets[direction]);
        // The reverse of drawOutgoingTransitions: the tile behind has the higher priority. Its
        // brush has to wait until this tile's top is drawn, which would otherwise cover it.
        if (neighbour && neighbour->drawable->brush && neighbour->getLevel() == cell.getLevel() &&
            neighbour->drawable->blendPriority > cell.drawable->blendPriority) {
            // The levels are equal, so this tile's shade also fits the neighbour's tint.
            addBrushQuad(getTransitions(*neighbour).brushes[direction], cell, top.raise,
                         applyShade(neighbour->drawable->tint, top.shade));
        }
    }
}

void HexTerrainPass::drawHighlight(const Top& top)
{
    color tint;
    SpecialBrush role{};
    switch (top.cell.drawable->highlight) {
    case TileHighlight::ZoneOfControl:
        role = SpecialBrush::ZoneOfControlHighlight;
        break;
    case TileHighlight::Range:
        role = SpecialBrush::RangeHighlight;
        if (m_layer.hasFlag(HexLayerFlag::DepthOfField))
            tint.a = kRangeAlphaWithDepthOfField;
        break;
    case TileHighlight::Target:
        role = SpecialBrush::TargetHighlight;
        break;
    default:
        return;
    }
    setQuadColor(tint);
    m_quad.level = kHighlightLevel;
    // A fogged tile shows its highlight at full saturation. This and the level stay in the quad,
    // so the highlight must be the last of the tile's terrain quads.
    m_quad.saturation = 1;
    addTileQuad(getSpecialBrush(role), top.cell, top.raise, {m_params.imageWidth, m_params.imageHeight});
}

void HexTerrainPass::addTileQuad(const Brush* brush, const Cell& cell, float raise, vec2f size, bool isMirrored)
{
    const BrushPart* frame = getFrame(brush);
    if (!frame)
        return;
    // Centres the image: one that is 120 wide on a tile 100 wide starts 10 to the left of the box.
    const vec2f corner = cell.corner + vec2f((m_params.tileWidth - size.x) / 2, raise);
    m_quad.corners = render::Quad::makeCorners(corner.x, corner.x + size.x, corner.y, corner.y + size.y);
    m_quad.textureRect = frame->textureRect;
    m_quad.outlines = findOutlines(*brush, m_layer.m_terrainTexture.get());
    // Exchanging the texture's edges turns the image over in place. The rectangle is copied afresh
    // for the next quad, so the exchange does not carry over.
    if (isMirrored)
        std::swap(m_quad.textureRect.left, m_quad.textureRect.right);
    m_context.addQuad(m_quad, m_layer.m_terrainTexture.get());
}

void HexTerrainPass::addBrushQuad(const Brush* brush, const Cell& cell, float raise, color tint)
{
    const BrushPart* frame = getFrame(brush);
    if (!frame)
        return;
    const vec2f centre = cell.corner + vec2f(m_params.tileWidth / 2, m_params.imageHeight / 2 + raise);
    const Rect shape = frame->geometry.movedBy(centre);
    m_quad.corners = render::Quad::makeCorners(shape.minX, shape.maxX, shape.minY, shape.maxY);
    m_quad.textureRect = frame->textureRect;
    m_quad.outlines = findOutlines(*brush, m_layer.m_transitionTexture.get());
    setQuadColor(tint);
    m_context.addQuad(m_quad, m_layer.m_transitionTexture.get());
}

std::optional<HexTerrainPass::Cell> HexTerrainPass::findCell(vec2i shown) const
{
    // Neighbour offsets are added to shown places and converted here, so that what is behind on
    // the screen is found whichever way the projection turns the grid.
    const vec2i coords = m_projection.toGrid(shown);
    const ITile* tile = m_scene.getTile(coords);
    const DrawableTile* drawable = m_layer.getDrawable(coords);
    if (!tile || !drawable)
        return std::nullopt;
    return Cell{shown, m_projection.getCorner(coords), tile, drawable};
}

const TileTransitionSet& HexTerrainPass::getTransitions(const Cell& cell) const
{
    static constexpr TileTransitionSet kNone;
    // Looking up adds no entry. Terrain without one shares the empty set, whose null brushes draw
    // nothing.
    const auto entry = m_layer.m_transitions.find(cell.drawable->brush);
    return entry == m_layer.m_transitions.end() ? kNone : entry->second;
}

const Brush* HexTerrainPass::getSpecialBrush(SpecialBrush role) const
{
    return m_layer.m_specialBrushes[static_cast<std::size_t>(role)];
}

float HexTerrainPass::getRaise(std::int32_t level) const
{
    // With a level height of 30 and a ground offset of 10, level 2 lies at 2 * 30 - 10 = 50.
    return static_cast<float>(level) * m_params.levelHeight - m_params.groundOffset;
}

float HexTerrainPass::getShade(float level) const
{
    // Levels at or above the camera's get the full 1. With a step of 0.1 and camera level 3, level
    // 1 gets 1 - 0.1 * 2 = 0.8.
    return 1 - m_params.levelShadeStep * std::max(0.0F, static_cast<float>(m_cameraLevel) - level);
}

} // namespace kro::scene::layer
