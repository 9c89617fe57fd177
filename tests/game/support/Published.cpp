/*
 * Finds what the engine and the game have added to the running script machine. It collects the
 * names a bare machine has, adds the names that belong to the tests and to the game's scripts, and
 * hands both to a script that walks the live tables and returns the rest. That script cannot see
 * which members of a bound class are properties, so it also gets `propertiesOf` from here.
 */
#include "tests/game/support/Published.h"

#include "engine/script/binding/Internals.h"
#include "tests/script/support/ScriptHost.h"
#include "tests/support/Environment.h"

#include <sqstdstring.h>

#include <algorithm>

namespace test {

using namespace kro;

namespace {

/// The names in the root and the constant table of a machine that has only what the game's machine starts with.
script::Table listStandardNames()
{
    // Created before the bare machine opens and independent of it, so the result survives
    // sq_close.
    const script::Table names = script::Table::create();
    HSQUIRRELVM bare = sq_open(1024);
    sq_pushroottable(bare);
    sqstd_register_stringlib(bare);
    sq_pushconsttable(bare);
    // The root table lies at -2 and the constant table at -1. The iterator pushed on top moves
    // each one down by one, hence `table - 1` below.
    for (const SQInteger table : {-2, -1}) {
        sq_pushnull(bare);
        while (SQ_SUCCEEDED(sq_next(bare, table - 1))) {
            const SQChar* key = nullptr;
            // Keys that are not strings are passed over.
            if (SQ_SUCCEEDED(sq_getstring(bare, -2, &key)))
                names.set(key, true);
            // Drops key and value but keeps the iterator, which sq_next needs on top for its next
            // step.
            sq_pop(bare, 2);
        }
        // Removes the iterator, so that the second table is found at its index again.
        sq_pop(bare, 1);
    }
    sq_close(bare);
    return names;
}

std::vector<std::string> propertiesOf(const script::Object& value)
{
    std::vector<std::string> names;
    if (value.getType() != script::Type::Class)
        return names;
    script::detail::Stack stack;
    SQUserPointer tag = nullptr;
    sq_gettypetag(stack.vm(), stack.push(value).index, &tag);
    // A class defined in a script has no type tag and yields an empty list. Any other tag is taken
    // for a ClassRecord without a check.
    if (const auto* record = static_cast<const script::detail::ClassRecord*>(tag)) {
        for (const script::detail::Property& property : record->properties)
            names.push_back(property.name.as<std::string>());
    }
    return names;
}

script::Table loadTools()
{
    return runScriptFile(getSourceFolder() / "tests/game/support/published.nut").as<script::Table>();
}

} // namespace

void bindClassInspection(const script::Table& table)
{
    script::bind(table).function("propertiesOf", propertiesOf);
}

script::Array listPublished(const std::vector<std::string>& ownGlobals)
{
    const script::Table own = script::Table::create();
    for (const char* name : {"assertEqual", "assertError", "failAssertion"})
        own.set(name, true);
    for (const std::string& name : ownGlobals)
        own.set(name, true);
    const script::Table classes = script::Table::create();
    bindClassInspection(classes);
    return loadTools().getFunction("list")(listStandardNames(), own, classes).as<script::Array>();
}

std::vector<std::string> listPublishedNames(const std::vector<std::string>& ownGlobals)
{
    std::vector<std::string> names;
    for (const script::Object& entry : listPublished(ownGlobals).getElements())
        names.push_back(entry.as<script::Table>().get("name").as<std::string>());
    // Sorting makes the result independent of the order in which tables are walked.
    std::ranges::sort(names);
    return names;
}

} // namespace test
