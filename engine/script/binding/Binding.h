#pragma once

// The typed layer over the script machine. This header is all that a file of bindings needs.
//
//     // A table of functions that act on one object, new in the root table or one that exists already:
//     script::bind(script::publishTable("Sound"), *this)
//         .function("stop", &SoundTable::stop)
//         .function("getVolume", [](const SoundTable& self, int channel) { return self.getVolume(channel); })
//         .function("getChannels", [] { return kChannelCount; })
//         .overloads("play", &SoundTable::play, &SoundTable::playAt);
//     script::bind(bridge.getInstanceTable(), *this).function("die", &Entity::kill).cppInstance();
//     script::bind(script::rootTable()).function("createVec", [](float x, float y) { return vec2f(x, y); });
//
//     // Instances refer to a Trackable; of any other type they own a copy:
//     script::Class<Tile>("TacticalTile").publish().constructor()
//         .function("isSameTileAs", [](const Tile& self, const Tile& other) { return &self == &other; })
//         .property("Level", &Tile::getLevel, &Tile::setLevel)
//         .readOnly("X", [](const Tile& self) { return self.getCoords().x; });
//     script::Class<vec2f>("vec2f").publish().constructor().property("X", &vec2f::x);
//
//     script::publishConstants("ShakeType", {{"Attack", ShakeType::Attack}, {"Hit", ShakeType::Hit}});
//
//     // Calling scripts:
//     m_onStep = bridge.getClassTable().getFunction("onMovementStep");
//     const bool goesOn = m_onStep(tile, levelDifference).isTrue();
//
// - What can be bound: member functions, free functions and lambdas without captures. A first parameter that is a
//   reference to the bound type, or to a base of it, receives the object; one of type `This` receives the script's
//   `this`. Conversion.h lists the types of all other parameters and of results.
// - Count, type and class of every argument are checked before the function runs, and so is that its object and the
//   objects it is given still exist. Those among them that are reference-counted stay alive until it returns.
// - Any exception that leaves a bound function becomes a script error; `script::throwError(pieces...)` raises one.
// - Calling a script never throws, but the script may destroy anything: pin or re-check what is used afterwards.
// - A call from a script into native code and back may nest about fifty times; deeper is a script error.
// - Main thread only.

#include "engine/script/ScriptException.h"
#include "engine/script/binding/Class.h"
#include "engine/script/binding/Table.h"
#include "engine/script/binding/TableBinding.h"
#include "engine/script/binding/Tracked.h"

#include <initializer_list>

namespace kro::script {

struct Constant {
    template <class IntegerOrEnum>
    Constant(std::string_view constantName, IntegerOrEnum constantValue)
        : name(constantName)
        , value(static_cast<std::int32_t>(constantValue))
    {
    }

    std::string_view name;
    std::int32_t value;
};

[[nodiscard]] Table rootTable();

/// A new, empty table under that name in the root table.
Table publishTable(std::string_view name);

/// A new table of compile-time constants, which scripts compiled afterwards can use. It is returned for adding more.
Table publishConstants(std::string_view name, std::initializer_list<Constant> constants);

} // namespace kro::script
