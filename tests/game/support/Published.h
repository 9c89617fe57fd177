#pragma once

#include "engine/script/binding/Binding.h"

#include <string>
#include <vector>

namespace test {

/// What the engine and the game publish to scripts, found in the running machine of a started game: the globals of
/// the root and the constant table that a bare machine with the same standard library lacks, and their own members.
/// A class's members include its properties and constructor.
///
/// Each entry is a table {name, owner, key, value, isProperty}; `name` reads "Global" or "Owner.member". `ownGlobals`
/// are the globals that the game's scripts define, which are not published, the script host's assertions neither;
/// but where the engine has filled such a table with functions, as it does the root state, those and the texts that
/// name the instance are.
[[nodiscard]] kro::script::Array listPublished(const std::vector<std::string>& ownGlobals);

/// The sorted names of `listPublished`.
[[nodiscard]] std::vector<std::string> listPublishedNames(const std::vector<std::string>& ownGlobals);

/// Scripts get `propertiesOf(class)`, the names of a bound class's properties (empty for other classes).
void bindClassInspection(const kro::script::Table& table);

} // namespace test
