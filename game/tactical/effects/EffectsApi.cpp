/*
 * Implements the script functions that spawn visual effects around tiles. Each one resolves its
 * brushes by name, builds an effect object and hands it to a layer of the map. Sprites that stand
 * at a tile go through `placeAbove`, which keeps the height apart from the ground position;
 * projectiles and pools are given their tiles directly, and particle emitters are assembled from
 * script tables. Durations arrive as script numbers and are converted before they reach an effect.
 */
#include "game/tactical/effects/EffectsApi.h"

#include "engine/scene/SceneManager.h"
#include "engine/scene/entity/ParticleEmitter.h"
#include "engine/script/binding/Binding.h"
#include "engine/tools/Math.h"
#include "game/tactical/TacticalScene.h"
#include "game/tactical/effects/DriftingSprite.h"
#include "game/tactical/effects/FireAndForgetSprite.h"
#include "game/tactical/effects/ProjectileSprite.h"
#include "game/tactical/tile/TileSprites.h"

namespace game::tactical {

using namespace kro;
using scene::entity::ParticleEmitter;
using scene::entity::ParticleStage;
using script::Object;
using tools::makeIntrusive;

namespace {

using Name = std::string_view;
/// As scripts give it; `tools::toDuration` says how it is taken.
using Milliseconds = double;
using tools::toDuration;

scene::Brush* getBrush(Name name)
{
    return scene::SceneManager::instance().getBrush(name);
}

/// The height goes into the sprite's offset, which a flipped camera does not mirror as it does the position.
void placeAbove(TacticalScene& map, const Tile& tile, vec2f offset,
                const tools::TIntrusiveSmartPointer<TimedSprite>& effect)
{
    // The tile's level height and the caller's y are added up here, while x goes into the ground
    // position below. Only x is therefore subject to mirroring.
    effect->getSprite().setVerticalOffset(map.getPolicy().getLevelOffset(tile) + offset.y);
    effect->getSprite().setFlags(scene::SpriteFlag::KeepUnmirrored);
    effect->setPosition(map.getPolicy().tileToGround(tile) + vec2f(offset.x, 0));
    map.getEffectsLayer().add(effect);
}

/// An offset that shows on the same side of the tile whichever way the camera faces.
vec2f onScreen(const TacticalScene& map, float x, float y)
{
    // Negating x beforehand cancels the mirroring of the position: with a flipped camera, 20 is
    // stored as -20 and still shows 20 to the right.
    return {map.getCamera().isFlipped() ? -x : x, y};
}

// Passes x on without `onScreen`, so in contrast to icons and attacks the offset changes sides
// when the camera is flipped.
void spawnSpriteEffect(TacticalScene& map, Name brush, const Tile& tile, float x, float y, float startScale,
                       float endScale, Milliseconds delay, Milliseconds fade)
{
    placeAbove(
        map, tile, {x, y},
        makeIntrusive<FireAndForgetSprite>(getBrush(brush), startScale, endScale, toDuration(delay), toDuration(fade)));
}

void spawnIconEffect(TacticalScene& map, Name brush, const Tile& tile, float x, float y, float scale,
                     Milliseconds fadeIn, Milliseconds hold, Milliseconds fadeOut, vec2f velocity)
{
    const DriftingSprite::Timing timing{toDuration(fadeIn), toDuration(hold), toDuration(fadeOut)};
    const auto icon = makeIntrusive<IconSprite>(getBrush(brush), timing, velocity);
    // The constructor takes no scale, so it is set on the sprite before the icon joins the layer.
    icon->getSprite().setScale(scale);
    placeAbove(map, tile, onScreen(map, x, y), icon);
}

// The switch delay is measured against the effect's age, so the fade-in counts towards it: with a
// fade-in of 100 and a delay of 300, the drift changes 200 ms after the fade-in has ended.
void spawnAttackEffect(TacticalScene& map, Name brush, const Tile& tile, float x, float y, Milliseconds fadeIn,
                       Milliseconds hold, Milliseconds fadeOut, vec2f firstVelocity, Milliseconds switchDelay,
                       vec2f secondVelocity)
{
    const DriftingSprite::Timing timing{toDuration(fadeIn), toDuration(hold), toDuration(fadeOut)};
    placeAbove(
        map, tile, onScreen(map, x, y),
        makeIntrusive<AttackSprite>(getBrush(brush), timing, firstVelocity, toDuration(switchDelay), secondVelocity));
}

// Returns the flight time in milliseconds, so a script can time what follows the impact; a flight
// of 0.75 s gives 750.
std::int32_t spawnProjectileEffect(TacticalScene& map, Name brush, Tile& from, Tile& to, float scale)
{
    const auto projectile = makeIntrusive<ProjectileSprite>(getBrush(brush), from, to, scale);
    map.getEffectsLayer().add(projectile);
    return tools::toInt32(projectile->getFlightSeconds() * tools::kMillisecondsPerSecond);
}

void spawnPoolEffect(TacticalScene& map, Name brush, Tile& tile, float opacity, std::uint32_t detailMask)
{
    // Pools go into the actor layer, unlike the other effects here, which join the effects layer.
    map.getActorLayer().add(makeIntrusive<PoolSprite>(getBrush(brush), tile, opacity, detailMask));
}

// Turns one script table into a stage. Each key is read twice, so "LifeTime" stands for
// "LifeTimeMin" and "LifeTimeMax", and a bound that is absent keeps the default of
// `ParticleStage`. Script names and fields differ in places: "Velocity" fills the speed factor,
// while "Direction" fills the velocity.
ParticleStage readStage(const script::Table& definition)
{
    const auto read = [&]<class Value>(Name key, scene::entity::Range<Value>& range) {
        range.min = definition.get(tools::concat(key, "Min")).as<std::optional<Value>>().value_or(range.min);
        range.max = definition.get(tools::concat(key, "Max")).as<std::optional<Value>>().value_or(range.max);
    };
    ParticleStage stage;
    read("LifeTime", stage.lifeSeconds);
    read("Rotation", stage.rotation);
    read("Saturation", stage.saturation);
    read("Scale", stage.scale);
    read("Torque", stage.spin);
    read("Velocity", stage.speedFactor);
    read("Color", stage.tint);
    read("Direction", stage.velocity);
    read("Force", stage.drift);
    read("SpawnOffset", stage.spawnOffset);
    return stage;
}

void spawnParticleEffect(TacticalScene& map, const Object& brushNames, const Tile& tile, Milliseconds delay,
                         std::uint32_t maxLive, std::uint32_t maxTotal, std::uint32_t perSecond,
                         const Object& definitions, vec2f offset)
{
    // Without a brush or a stage there is nothing to emit, so no emitter is made.
    if (script::Array(brushNames).size() == 0 || script::Array(definitions).size() == 0)
        return;

    // The tile first: turning a name into text can run a script, which may destroy it.
    const auto emitter = makeIntrusive<ParticleEmitter>();
    emitter->setPosition(map.getPolicy().tileToGround(tile));
    scene::entity::EmitterSettings& settings = emitter->getSettings();
    // Replaces the settings as a whole, so the stages have to be appended afterwards. The interval
    // uses integer division and is bounded at both ends: 50 per second gives 20 ms, 0 is treated
    // as 1 and gives 1000 ms, and 5000 would give 0 and is raised to 1 ms.
    settings = {.offset = offset + vec2f(0, map.getPolicy().getLevelOffset(tile)),
                .maxLive = maxLive,
                .maxTotal = maxTotal,
                .spawnIntervalMs = std::max(tools::kMillisecondsPerSecond / std::max(perSecond, 1U), 1U),
                .durationMs = 0,
                .removeWhenDone = true};

    std::vector<scene::Brush*> brushes;
    std::ranges::transform(brushNames.as<std::vector<std::string>>(), std::back_inserter(brushes), getBrush);
    emitter->setBrushes(brushes);
    // `settings` refers to the emitter's own settings, so the stages arrive there directly, in the
    // order of the script's list.
    std::ranges::transform(definitions.as<std::vector<script::Table>>(), std::back_inserter(settings.stages),
                           readStage);

    map.getEffectsLayer().add(emitter);
    // Starts last, once brushes and stages are in place and the emitter belongs to the layer.
    emitter->start(toDuration(delay));
}

// The form without an offset; it forwards to the full one with a zero offset.
void spawnCentredParticleEffect(TacticalScene& map, const Object& brushNames, const Tile& tile, Milliseconds delay,
                                std::uint32_t maxLive, std::uint32_t maxTotal, std::uint32_t perSecond,
                                const Object& definitions)
{
    spawnParticleEffect(map, brushNames, tile, delay, maxLive, maxTotal, perSecond, definitions, {0, 0});
}

} // namespace

void bindEffectFunctions(script::TableBinding<TacticalScene>& table)
{
    // The map bound to the table fills the first parameter, so scripts do not pass it. The two
    // forms of `spawnParticleEffect` differ only in the trailing offset: seven script arguments or
    // eight.
    table.function("spawnSpriteEffect", &spawnSpriteEffect)
        .function("spawnIconEffect", &spawnIconEffect)
        .function("spawnAttackEffect", &spawnAttackEffect)
        .function("spawnProjectileEffect", &spawnProjectileEffect)
        .function("spawnPoolEffect", &spawnPoolEffect)
        .overloads("spawnParticleEffect", &spawnCentredParticleEffect, &spawnParticleEffect);
}

} // namespace game::tactical
