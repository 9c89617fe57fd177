#pragma once

// Walks over graphs of tables and arrays. They need no recursion and end on graphs with cycles.

#include "engine/script/binding/Table.h"

namespace kro::script {

/// A deep copy of the nested tables and arrays; all other values are shared. A container that is reached twice is
/// copied twice, unless it leads into a cycle: then the copies keep the shape of the original.
[[nodiscard]] Table cloneTable(const Table& table);

/// Brings a living instance up to date with a newly loaded class. It keeps the data it has, gains new members, and gets
/// exactly the class's script functions, bound to itself.
void mergeIntoInstance(const Table& classTable, const Table& instance);

} // namespace kro::script
