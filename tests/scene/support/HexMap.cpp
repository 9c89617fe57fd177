/*
 * Builds a small hex scene whose art is painted in code, so that tests can tell from one pixel's
 * colour what was drawn there. The constructor writes the mask images, sets up camera and layers,
 * paints two atlases of brushes and finally covers the grid with ground. All shapes come from one
 * test, `isInColumn`, which works in pixels of a tile's 160 by 80 box. After that, `draw` keeps a
 * picture of the frame, and `pixelAt` and `pixelOn` look up world points in it.
 */
#include "tests/scene/support/HexMap.h"

#include "engine/tools/String.h"

namespace test {

using namespace kro;
using namespace kro::scene;
using layer::SpecialBrush;

namespace {

constexpr vec2i kTileSize{160, 80};
constexpr vec2i kImageSize{170, 110};
constexpr vec2i kSideSize{180, 100};
constexpr int kGroundOffset = 10;
constexpr int kLevelHeight = 40;
constexpr vec2f kPatchHalfSize{5, 5};

/// A texture that pictures are added to from left to right.
class Atlas {
public:
    Atlas(SceneWorld& world, std::string path) : m_world(world), m_path(std::move(path)) {}

    /// `paint` is given pixels from the picture's lower left corner.
    const Brush* add(const std::string& name, vec2i size, const std::function<color(vec2i)>& paint, Rect geometry = {})
    {
        // `paint` counts rows upwards while the image counts them downwards, hence the flipped
        // row.
        for (int y = 0; y < size.y; ++y) {
            for (int x = 0; x < size.x; ++x)
                m_image.at(m_used + x, size.y - 1 - y) = paint({x, y});
        }
        const vec2f atlasSize = m_image.getSize();
        BrushRecord record{.id = tools::hashString(name), .name = name};
        // The edges are shares of the atlas, left, right, bottom, top. The first ground picture,
        // 170 by 110 in 2048 by 128, gets 0, 0.083, 0.859 and 0. They need the old `m_used`, so it
        // advances only afterwards, and the widths of all pictures together must stay within 2048.
        record.parts.push_back(
            {{m_used / atlasSize.x, (m_used + size.x) / atlasSize.x, size.y / atlasSize.y, 0}, geometry});
        m_used += size.x;
        // The brush gets no texture of its own; the layer is given the finished atlas through
        // `setTextures`.
        m_world.getSceneManager().addBrush(std::make_unique<Brush>(std::move(record), nullptr));
        return m_world.getSceneManager().getBrush(name);
    }

    render::TextureResource* finish() { return m_world.addTexture(m_path, m_image); }

private:
    SceneWorld& m_world;
    std::string m_path;
    render::Image m_image{{2048, 128}, kClear};
    int m_used = 0;
};

// From a pixel of a picture to one of the tile's box. The 170 wide ground picture has a margin of
// 5 on each side and 10 below, so its pixel (5, 10) becomes (0, 0).
vec2i toBox(vec2i pixel, vec2i imageSize)
{
    return pixel - vec2i((imageSize.x - kTileSize.x) / 2, kGroundOffset);
}

auto paintHexagon(color left, color right)
{
    return [=](vec2i pixel) {
        const color fill = pixel.x < kImageSize.x / 2 ? left : right;
        return HexMap::isInColumn(toBox(pixel, kImageSize), 0) ? fill : kClear;
    };
}

vec2f getNeighbourOffset(hex::Direction direction)
{
    const vec2f step = hex::kOffsets[direction];
    // Neighbouring columns are shifted by half a tile, so a step of (1, 0) also moves 40 units in
    // y. `step` holds floats, which keeps that half from being rounded away.
    return vec2f(step.x * hex::kColumnStep, step.y + step.x / 2) * vec2f(kTileSize);
}

} // namespace

vec2f HexMap::getSpot(hex::Direction direction)
{
    // For a step of (0, 1) this is 28 units from the centre. The edge is at 40, so the whole
    // patch, 23 to 33, is on the tile.
    return getNeighbourOffset(direction) * 0.35F;
}

vec2f HexMap::getShadowSpot(hex::Direction direction)
{
    // For the same step this is 48 units, which puts the patch, 43 to 53, beyond the edge.
    return getNeighbourOffset(direction) * 0.6F;
}

bool HexMap::isInColumn(vec2i pixel, int raise)
{
    // Off the pixel's centre, so that no pixel lies exactly on a slanted edge.
    const vec2f fromCentre = vec2f(pixel - kTileSize / 2) + vec2f(0.25F, 0.5F);
    // Half the height of the hexagon at this x: 40 in the middle, shrinking by one per pixel
    // towards the left and right corners. At x = 10 it is 10.25, so rows 30 to 49 are inside, and
    // with a raise of 40 rows 30 to 89.
    const float reach = std::min(kTileSize.y / 2.0F, kTileSize.x / 2.0F - std::abs(fromCentre.x));
    // Beyond the box `reach` is negative, and a raise could still satisfy the other two
    // conditions. At x = -10 it is -9.75, and with a raise of 40 the heights from 9.75 to 30.25
    // would pass.
    return reach > 0 && fromCentre.y > -reach && fromCentre.y < reach + raise;
}

void HexMap::writeMasks(RenderWorld& world)
{
    // Both ends count, so a mask count of 3 gives four images, 80, 120, 160 and 200 rows high. The
    // column stays black, and the corners around it are coloured by side and by whether they lie
    // below row 40, whatever the raise.
    for (int level = 0; level <= kParams.maskCount; ++level) {
        const int raise = level * kLevelHeight;
        render::Image mask(kTileSize + vec2i(0, raise), kBlack);
        for (int y = 0; y < mask.getSize().y; ++y) {
            for (int x = 0; x < kTileSize.x; ++x) {
                const bool isLeft = x < kTileSize.x / 2;
                if (!isInColumn({x, y}, raise))
                    mask.at(x, y) = y < kTileSize.y / 2 ? (isLeft ? kGreen : kWhite) : (isLeft ? kRed : kBlue);
            }
        }
        world.writeImage(tools::concat(kMaskName, '.', level), mask);
    }
}

HexMap::HexMap(SceneWorld& world, vec2i size, const layer::HexTileLayerParams& params) : m_world(world)
{
    writeMasks(world);
    camera = tools::makeIntrusive<Camera>();
    camera->setLevelRange(0, params.maskCount);
    terrain = tools::makeIntrusive<layer::HexTileLayer>(params, kMaskName);
    actors = tools::makeIntrusive<layer::TileEntityLayer>();
    scene.addLayer(terrain, camera, "tiles");
    terrain->attachLayer(actors);

    // Painted in a statement of its own, because two calls within one argument list could run in
    // either order. `resize` comes last, as it needs the `ground` brush made here.
    render::TextureResource* terrainTexture = paintTerrain();
    terrain->setTextures(terrainTexture, paintTransitions());
    resize(size);
}

render::TextureResource* HexMap::paintTerrain()
{
    Atlas atlas(m_world, "gfx/terrain.png");
    ground = atlas.add("ground", kImageSize, paintHexagon(kWhite, kWhite));
    markedGround = atlas.add("marked_ground", kImageSize, paintHexagon(kRed, kWhite));
    terrain->setSpecialBrush(SpecialBrush::Inside,
                             atlas.add("inside", kImageSize, paintHexagon(kInsideColor, kInsideColor)));
    terrain->setSpecialBrush(SpecialBrush::Side, atlas.add("side", kSideSize, [](vec2i pixel) {
        // The picture ends at row 89 of the box, so it cuts off the raised column, which would
        // reach row 119 in the middle.
        return isInColumn(toBox(pixel, kSideSize), kLevelHeight) ? kSideColor : kClear;
    }));

    // The order must match `kHighlightColors`, since one index serves both.
    constexpr std::array kRoles{SpecialBrush::ZoneOfControlHighlight, SpecialBrush::RangeHighlight,
                                SpecialBrush::TargetHighlight};
    for (std::size_t i = 0; i < kRoles.size(); ++i) {
        terrain->setSpecialBrush(kRoles[i], atlas.add(tools::concat("highlight", i), kImageSize, [i](vec2i pixel) {
            const bool isInPatch =
                Rect::around(kTileSize / 2, kPatchHalfSize * 2.0F).surrounds(toBox(pixel, kImageSize));
            return isInPatch ? kHighlightColors[i] : kClear;
        }));
    }
    return atlas.finish();
}

render::TextureResource* HexMap::paintTransitions()
{
    Atlas atlas(m_world, "gfx/transitions.png");
    const auto addPatch = [&](const std::string& name, color fill, vec2f spot) {
        // Patch geometry is measured from the centre of the ground picture, which lies 55 - 10 -
        // 40 = 5 units above the tile's centre.
        const vec2f imageCentre(0, kImageSize.y / 2 - kGroundOffset - kTileSize.y / 2);
        return atlas.add(
            name, {8, 8}, [=](vec2i) { return fill; }, Rect::around(spot - imageCentre, kPatchHalfSize));
    };
    for (const auto& [role, direction] :
         {std::pair(SpecialBrush::ShadowNorthWest, hex::NorthWest), std::pair(SpecialBrush::ShadowNorth, hex::North),
          std::pair(SpecialBrush::ShadowNorthEast, hex::NorthEast)})
        terrain->setSpecialBrush(role,
                                 addPatch(tools::concat("shadow", +direction), kShadowColor, getShadowSpot(direction)));
    for (int d = 0; d < hex::kDirectionCount; ++d)
        edges.brushes[d] = addPatch(tools::concat("edge", d), kWhite, getSpot(hex::Direction(d)));
    return atlas.finish();
}

void HexMap::resize(vec2i size)
{
    scene.resize(size.x, size.y);
    for (const auto& each : scene.getTiles())
        drawable(each->getCoords()).brush = ground;
    // Adds 40 units in each direction. The camera is then centred on this extent, so the extent
    // has to be set first.
    camera->setFlipExtent(terrain->getBounds().getSize() + vec2f(kTileSize) * vec2f(0.25F, 0.5F));
    camera->setPosition(camera->getFlipExtent() / 2.0F);
}

const render::Image& HexMap::draw()
{
    m_picture = m_world.capture([this] { scene.render(); });
    return m_picture;
}

color HexMap::pixelAt(vec2f worldPoint) const
{
    // Uses the camera as it is now, so it must not move between `draw` and this lookup.
    const vec2i pixel = camera->worldToScreen(worldPoint);
    const vec2i size = m_picture.getSize();
    if (pixel.x >= 0 && pixel.y >= 0 && pixel.x < size.x && pixel.y < size.y)
        return m_picture.at(pixel.x, pixel.y);
    // Marks the test as failed but lets it run on, because this function has to return a colour.
    ADD_FAILURE() << "The point " << worldPoint.x << ", " << worldPoint.y << " is not in view.";
    return kClear;
}

color HexMap::pixelOn(vec2i coords, vec2f offset)
{
    return pixelAt(policy().coordsToWorld(coords) + offset);
}

} // namespace test
