#pragma once

#include "engine/script/binding/Table.h"

namespace kro::script {

// The slots of a level that scripts and engine share.
inline constexpr std::string_view kClassNameKey = "ClassName";
inline constexpr std::string_view kSuperNameKey = "SuperName";
inline constexpr std::string_view kMembersKey = "m";

/// A script's class, or one instance of it: a chain of levels, each holding its parent under the name in "SuperName".
struct ScriptTable {
    /// No class: an empty table without a name.
    ScriptTable();
    ScriptTable(Table table, std::string className);

    [[nodiscard]] bool isClass() const { return !name.empty(); }

    /// A deep copy of the class table whose levels delegate to their parents, as do their member tables "m", and
    /// whose inherited functions act on the copy.
    [[nodiscard]] Table createInstanceTable() const;

    std::string name;
    /// The most derived level.
    Table classTable;
    /// The base-most level.
    Table instanceTable;
};

/// The class that a freshly run script file has left in its environment: the table named like the file, or else like
/// the file without underscores and in any case. It gets its "ClassName".
[[nodiscard]] ScriptTable findClassTable(std::string_view path, const Table& environment);

/// Whether the value is a table with a level of that class name, in any case.
[[nodiscard]] bool isKindOf(const Object& value, std::string_view className);

} // namespace kro::script
