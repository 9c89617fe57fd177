/*
 * Draws the flat sprites of a tile and moves them through their lives. A Decal is active until
 * `fadeAway`, then fades and kills itself in `draw`, so its removal depends on its being drawn. A
 * pool also spreads from `draw`, by virtual time, until it has reached its full size.
 */
#include "game/tactical/tile/TileSprites.h"

#include "engine/time/TimeManager.h"
#include "engine/tools/Math.h"
#include "engine/tools/Random.h"
#include "game/map/ColorJitter.h"
#include "game/map/MapScene.h"

#include <cmath>

namespace game::tactical {

using namespace kro;

namespace {

constexpr std::uint32_t kFadeAwayMs = 500;

struct Range {
    float min;
    float max;

    [[nodiscard]] float draw() const { return tools::random(min, max); }
};

constexpr Range kPoolDistance{15, 25};
constexpr Range kPoolSideways{-8, 8};
constexpr Range kPoolScale{0.4F, 0.8F};
/// A pool runs the way its picture points, and these angles all point down the screen.
constexpr Range kPoolDegrees{110, 250};
constexpr float kPoolShadeJitter = 0.2F;
constexpr float kPoolGrowth = 0.2F;
constexpr float kSpreadSeconds = 6;
// The eased share passes this after about 0.8 seconds; until then a pool keeps its first size and
// place.
constexpr float kInitialSpread = 0.25F;

} // namespace

TileSprite::TileSprite(Tile& tile) : m_tile(&tile)
{
    setLevel(tile.getLevel());
}

vec2f TileSprite::getWorldPosition() const
{
    // Once the tile is gone, the bare offset is all that is left to give.
    const Tile* tile = getTile();
    return tile ? tile->getPos() + getPosition() : getPosition();
}

Decal::Decal(scene::Brush* brush, Tile& tile, std::uint32_t detailMask) : TileSprite(tile)
{
    setDetailMask(detailMask);
    setDepth(brush ? brush->getDepth() : 0);
    getSprite().setBrush(brush);
}

void Decal::fadeAway()
{
    // Being inactive takes the detail out of searches and the check for duplicates at once, so
    // another like it can be placed while this one still fades.
    setActive(false);
    getSprite().fadeOut(kFadeAwayMs);
}

void Decal::draw(render::Context& context)
{
    scene::Sprite& sprite = getSprite();
    // A fade only ends while its sprite is drawn.
    if (!isActive() && (sprite.getAlpha() == 0 || !sprite.isDrawable())) {
        kill();
        return;
    }
    const Tile* tile = getTile();
    // Set anew at each draw, so the grey follows the fog. Without a tile the sprite keeps its full
    // colour.
    sprite.setSaturationFactor(!tile || tile->isVisibleForPlayer() ? 1 : MapScene::kFogSaturation);
    Plane::draw(context);
}

PoolSprite::PoolSprite(scene::Brush* brush, Tile& tile, float opacity, std::uint32_t detailMask)
    : Decal(brush, tile, detailMask)
    , m_spawnSeconds(time::TimeManager::instance().getVirtualSeconds())
    , m_spreadDistance(kPoolDistance.draw())
    , m_baseOffset(kPoolSideways.draw(), 0)
    , m_baseScale(kPoolScale.draw())
{
    setPosition(m_baseOffset);
    scene::Sprite& sprite = getSprite();
    sprite.setScale(m_baseScale);
    // Drawn once and kept: `spread` reads the rotation back as the direction in which the pool
    // runs.
    sprite.setRotation(kPoolDegrees.draw());
    sprite.setHorizontalFlipping(tools::random() % 2 == 0);
    sprite.setColor(jitterColor({}, kPoolShadeJitter));
    sprite.setAlpha(tools::toByte(opacity * color::kMax));
}

void PoolSprite::draw(render::Context& context)
{
    if (!m_isSpreadDone)
        spread();
    Decal::draw(context);
}

// Eases out: after 3 of the 6 seconds t is 0.5 and the share 0.75. A pool at 180 degrees with a
// distance of 20 then lies at its base offset plus (0, -15), and its scale has grown by 0.15.
void PoolSprite::spread()
{
    const float t =
        std::min((time::TimeManager::instance().getVirtualSeconds() - m_spawnSeconds) / kSpreadSeconds, 1.0F);
    // The rest still runs this last time, with a share of 1, so the pool ends at its exact final
    // place and scale.
    m_isSpreadDone = t >= 1;

    const float share = std::max((2 - t) * t, kInitialSpread);
    const float angle = tools::toRadians(getSprite().getRotation());
    setPosition(m_baseOffset + m_spreadDistance * share * vec2f(-std::sin(angle), std::cos(angle)));
    getSprite().setScale(m_baseScale + kPoolGrowth * share);
}

void Footprint::draw(render::Context& context)
{
    // A flipped camera mirrors every sprite from left to right; this completes the half turn.
    const render::ICamera* camera = context.getCamera();
    // Passing the condition also clears the flag once the camera is turned back.
    getSprite().setFlags(scene::SpriteFlag::MirrorVertically, camera && camera->isFlipped());
    Plane::draw(context);
}

} // namespace game::tactical
