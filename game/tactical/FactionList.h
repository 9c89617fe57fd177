#pragma once

#include "engine/script/binding/Conversion.h"
#include "game/map/Faction.h"

namespace game::tactical {

/// A parameter for which scripts give an array of faction numbers. Any other value is no error, but has no mask.
struct FactionList {
    std::optional<FactionMask> mask;
};

} // namespace game::tactical

template <>
struct kro::script::Converter<game::tactical::FactionList> {
    static game::tactical::FactionList fromScript(const Object& value)
    {
        if (!value.isArray())
            return {};
        return {game::toFactionMask(value.as<std::vector<std::int32_t>>())};
    }
};
