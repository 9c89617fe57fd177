/*
 * Places, finds and removes the flat details on a tile. The tile keeps no list of them: they are
 * entities of the actor layer, looked up by the tile's coordinates and then picked by type,
 * activity and mask. Spawning settles the brush and the mirroring first, refuses what is already
 * shown, and only then builds the Decal and gives it to the layer.
 */
#include "game/tactical/tile/TileDetails.h"

#include "engine/scene/SceneManager.h"
#include "engine/tools/Random.h"
#include "game/tactical/TacticalScene.h"
#include "game/tactical/tile/TileSprites.h"

namespace game::tactical {

using namespace kro;
using scene::BrushFlag;

namespace {

constexpr float kDarkeningPerLevel = 0.1F;
constexpr std::uint32_t kFadeInMs = 100;
constexpr int kFullTurnDegrees = 360;
constexpr int kPercent = 100;
constexpr int kSmallestScalePercent = 60;

// A view of the layer's entities, not a copy. Code that changes the layer while it walks them has
// to copy them first.
std::span<const scene::entity::EntityPtr> getEntitiesOn(const Tile& tile)
{
    return TacticalScene::instance().getActorLayer().getEntities(tile.getCoords());
}

/// Null unless the entity is a detail whose mask shares a bit with this one.
Decal* asDetail(const scene::entity::EntityPtr& entity, std::uint32_t mask)
{
    // The cast accepts classes derived from Decal too, so pools are found and faded by their
    // masks.
    auto* detail = dynamic_cast<Decal*>(entity.get());
    return detail && detail->isActive() && (detail->getDetailMask() & mask) != 0 ? detail : nullptr;
}

// Draws of 51 to 99 mirror, those of 0 to 50 do not. Brushes without mirrored variants use up no
// random number.
bool drawMirroring(const scene::Brush& brush)
{
    return brush.hasFlag(BrushFlag::MirroredVariants) && tools::random() % kPercent > kPercent / 2;
}

bool isShownAlready(const Tile& tile, const scene::Brush& brush, bool isMirrored)
{
    // Any active Plane with the same brush counts, not just Decals. A brush with mirrored variants
    // may lie here twice, once each way round.
    return std::ranges::any_of(getEntitiesOn(tile), [&](const scene::entity::EntityPtr& entity) {
        auto* plane = dynamic_cast<scene::entity::Plane*>(entity.get());
        if (!plane || !plane->isActive() || plane->getSprite().getBrush() != &brush)
            return false;
        return !brush.hasFlag(BrushFlag::MirroredVariants) ||
               plane->getSprite().hasFlag(scene::SpriteFlag::MirrorHorizontally) == isMirrored;
    });
}

void vary(scene::Sprite& sprite, const scene::Brush& brush)
{
    if (brush.getSpinSpeed() != 0 || brush.hasFlag(BrushFlag::RandomRotation))
        sprite.setRotation(static_cast<float>(tools::random() % kFullTurnDegrees));
    // A draw of 75 gives a scale of 0.75.
    if (brush.hasFlag(BrushFlag::RandomScale))
        sprite.setScale(static_cast<float>(tools::randomInteger(kSmallestScalePercent, kPercent)) / kPercent);
}

} // namespace

bool spawnDetail(Tile& tile, std::string_view brushName, const DetailOptions& options)
{
    scene::Brush* brush = scene::SceneManager::instance().getBrush(brushName);
    if (!brush)
        return false;
    // Has to be settled before the check below, which compares it with what lies on the tile. A
    // value from the caller wins over the brush.
    const bool isMirrored = options.isMirrored ? *options.isMirrored : drawMirroring(*brush);
    if (isShownAlready(tile, *brush, isMirrored))
        return false;

    const auto detail = tools::makeIntrusive<Decal>(brush, tile, options.mask);
    scene::Sprite& sprite = detail->getSprite();
    sprite.setColor(options.tint);
    sprite.setSaturation(options.saturation);
    sprite.setLevelFade(kDarkeningPerLevel);
    sprite.setHorizontalFlipping(isMirrored);
    vary(sprite, *brush);
    if (options.fadesIn) {
        sprite.setAlpha(0);
        sprite.fadeIn(kFadeInMs);
    }
    return TacticalScene::instance().getActorLayer().add(detail);
}

Decal* findDetail(const Tile& tile, std::uint32_t mask)
{
    for (const auto& entity : getEntitiesOn(tile)) {
        if (Decal* detail = asDetail(entity, mask))
            return detail;
    }
    return nullptr;
}

void removeDetails(const Tile& tile)
{
    const auto entities = getEntitiesOn(tile);
    // Walks a copy that holds its own references, so a kill may change the layer's list meanwhile.
    // The class key is compared exactly, which spares pools although they derive from Decal.
    for (const auto& entity : scene::entity::EntityList(entities.begin(), entities.end())) {
        if (entity->getClassKey() == Decal::kClassKey)
            entity->kill();
    }
}

// The details stay in the layer while they fade; `Decal::draw` removes them afterwards.
void fadeDetailsAway(const Tile& tile, std::uint32_t mask)
{
    for (const auto& entity : getEntitiesOn(tile)) {
        if (Decal* detail = asDetail(entity, mask))
            detail->fadeAway();
    }
}

} // namespace game::tactical
