#pragma once

// The machine's own library trusts its arguments and its callbacks in many places. Those functions are replaced by
// ones that behave the same for sound use and raise a script error otherwise.

#include "engine/script/binding/Internals.h"
#include "engine/script/binding/Table.h"

namespace kro::script::detail {

/// The count of values that a function takes, `this` included (negative for "at least"), and the machine's mask of
/// their types.
struct Signature {
    int count;
    const char* types;
};

/// Replaces a function of a table or class. The guard finds the original above its arguments.
void installGuard(const Object& owner, const char* name, Signature signature, SQFUNCTION guard);

/// Calls the original, which is on top of the stack, with the values below it.
SQInteger callOriginal(HSQUIRRELVM vm);

/// The functions that all values of a type have.
[[nodiscard]] Table getBuiltInMethods(SQObjectType type);

/// Those check the type of `this` before a bound environment takes its place, so they must never get one.
[[nodiscard]] bool isBuiltInMethod(StackSlot function);

/// With all its 64 bits. The value must be a number.
[[nodiscard]] SQInteger readWideInteger(StackSlot slot);

void guardArrayLibrary(const Table& root);
void guardStringLibrary(const Table& root);
/// Comes last, when all built-in methods are in place.
void guardBaseLibrary(const Table& root);

} // namespace kro::script::detail
