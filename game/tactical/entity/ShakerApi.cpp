/*
 * Lets scripts shake entities through the class TacticalShaker, either plainly or with a tint, a
 * highlight and a choice of sprites. Both forms of shake convert the script's number to a
 * ShakeType before they look at the entity, so a bad number raises a script error even when the
 * entity is null. A null entity is otherwise ignored.
 */
#include "engine/script/binding/Binding.h"
#include "game/tactical/entity/Shaker.h"

namespace game::tactical {

using namespace kro;

namespace {

ShakeType toShakeType(std::int32_t number)
{
    // Dodge is taken as the highest value here and in the message, so both need changing if a type
    // is added after it.
    if (number < 0 || number > static_cast<std::int32_t>(ShakeType::Dodge))
        script::throwError("shake type ", number, " is not one of 0 to 2");
    return static_cast<ShakeType>(number);
}

void shakePlainly(Shaker& shaker, Entity* entity, const Tile& source, std::int32_t kind)
{
    const ShakeType type = toShakeType(kind);
    if (entity)
        shaker.shake(*entity, source, type);
}

void shakeAndTint(Shaker& shaker, Entity* entity, const Tile& source, std::int32_t kind, color tint, color highlight,
                  float highlightFactor, float saturation, const script::Object& spriteIds, float factorScale)
{
    const ShakeType type = toShakeType(kind);
    if (!entity || !spriteIds.isArray())
        return;
    // An id's conversion to text can run a script.
    const tools::WeakRef<const Tile> survivor = &source;
    const auto ids = spriteIds.as<std::vector<std::string>>();
    // The source is a plain reference, so it is used again only if the tile outlived the
    // conversion. The highlight is capped at 1: a factor of 0.5 with a scale of 3 gives 1, not
    // 1.5.
    if (survivor)
        shaker.shake(*entity, source, type,
                     {.peak = {tint, highlight, std::min(highlightFactor * factorScale, 1.0F), saturation},
                      .changesHighlight = highlightFactor != 0,
                      .sprites = entity->getSpriteMask(ids)});
}

} // namespace

void Shaker::registerScriptAPI()
{
    script::publishConstants(
        "ShakeType", {{"Jump", ShakeType::Jump}, {"KnockBack", ShakeType::KnockBack}, {"Dodge", ShakeType::Dodge}});
    script::Class<Shaker>("TacticalShaker")
        .publish()
        .overloads("shake", &shakePlainly, &shakeAndTint)
        .function("cancel", [](Shaker& shaker, const Entity* entity) {
            if (entity)
                shaker.cancel(*entity);
        });
}

} // namespace game::tactical
