/*
 * Treats a class as a chain of nested tables, in which a level's "SuperName" names the slot that
 * holds its parent. Walking that chain gives the levels from most derived to base-most. Instances
 * are made by cloning the whole chain and then linking the cloned levels as delegates, so that
 * ordinary lookups climb from child to parent. The same walk answers whether a value is of a given
 * class.
 */
#include "engine/script/ScriptTable.h"

#include "engine/io/Path.h"
#include "engine/script/TableTools.h"
#include "engine/tools/String.h"

#include <algorithm>

namespace kro::script {

namespace {

Object getRawSlot(const Table& table, std::string_view key)
{
    return table.findOwn(Object::from(key)).value_or(Object());
}

// A level with "SuperName" set to "Entity" has its parent in its slot "Entity". Without a text in
// "SuperName" the result is null, which ends the walk in levelsOf.
Table parentOf(const Table& level)
{
    const Object name = getRawSlot(level, kSuperNameKey);
    return name.isString() ? Table(level.findOwn(name).value_or(Object())) : Table();
}

/// From the table itself to its base-most level, each once.
std::vector<Table> levelsOf(const Table& table)
{
    std::vector<Table> levels;
    // The search ends chains that loop: if A names B as its parent and B names A, the result is A,
    // B.
    for (Table level = table; level && std::ranges::find(levels, level) == levels.end(); level = parentOf(level))
        levels.push_back(level);
    return levels;
}

void bindFunctions(const Table& level, const Table& instance)
{
    const auto isFunction = [](Type type) { return type == Type::Closure || type == Type::NativeClosure; };
    for (const Slot& slot : level.getSlots(isFunction))
        level.set(slot.key, slot.value.bindTo(instance));
}

std::optional<Slot> findTableIgnoringCase(std::string_view wanted, const Table& table)
{
    for (const Slot& slot : table.getSlots()) {
        if (slot.key.isString() && slot.value.isTable() && tools::equalsIgnoreCase(slot.key.as<std::string>(), wanted))
            return slot;
    }
    return std::nullopt;
}

} // namespace

ScriptTable::ScriptTable() : classTable(Table::create()), instanceTable(classTable)
{
}

// The last initialiser reads classTable, so that member has to stay declared before instanceTable.
// The table must not be null, or there would be no last level to take.
ScriptTable::ScriptTable(Table table, std::string className)
    : name(std::move(className))
    , classTable(std::move(table))
    , instanceTable(levelsOf(classTable).back())
{
}

Table ScriptTable::createInstanceTable() const
{
    Table instance = cloneTable(classTable);
    const std::vector<Table> levels = levelsOf(instance);

    // The nearest member table so far, which bridges levels that have none. With "m" in levels 0
    // and 2 but not in 1, the first round keeps that of level 0, and the second links it straight
    // to that of level 2.
    Table members;
    for (std::size_t index = 1; index < levels.size(); ++index) {
        const Table& child = levels[index - 1];
        const Table& parent = levels[index];

        if (Table own{getRawSlot(child, kMembersKey)})
            members = std::move(own);
        if (const Table inherited{getRawSlot(parent, kMembersKey)})
            members.setDelegate(inherited);

        // Parent functions are bound to the whole instance, so that one called through its parent
        // level still sees the derived slots.
        bindFunctions(parent, instance);
        child.setDelegate(parent);
    }
    return instance;
}

ScriptTable findClassTable(std::string_view path, const Table& environment)
{
    const std::string stem = io::getFileNameWithoutExtension(path);
    std::optional<Slot> found = Slot{Object::from(stem), getRawSlot(environment, stem)};
    // For "player_ship.nut" the exact name "player_ship" is tried first, then "playership" in any
    // case, which finds a table "PlayerShip". The spelling in the script becomes the class name.
    if (!found->value.isTable())
        found = findTableIgnoringCase(tools::eraseAll(stem, "_"), environment);
    if (!found)
        return {};

    const Table table(found->value);
    table.set(kClassNameKey, found->key);
    return {table, found->key.as<std::string>()};
}

bool isKindOf(const Object& value, std::string_view className)
{
    return !className.empty() && std::ranges::any_of(levelsOf(Table(value)), [className](const Table& level) {
        const Object name = getRawSlot(level, kClassNameKey);
        return name.isString() && tools::equalsIgnoreCase(name.as<std::string>(), className);
    });
}

} // namespace kro::script
