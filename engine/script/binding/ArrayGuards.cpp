#include "engine/script/binding/Guards.h"

namespace kro::script::detail {

namespace {

/// A gibibyte of elements.
constexpr SQInteger kMaxArraySize = SQInteger{1} << 26;

// Where the methods find their arguments and keep their result.
constexpr int kArray = 1;
constexpr int kArgument = 2;
constexpr int kResult = 4;

SQInteger allocate(HSQUIRRELVM vm)
{
    if (const SQInteger size = readWideInteger({vm, kArgument}); size < 0 || size > kMaxArraySize)
        throwError("the array size ", size, " is out of range");
    return callOriginal(vm);
}

/// The machine would go on reading an array that it has just moved to make it longer.
SQInteger extend(HSQUIRRELVM vm)
{
    sq_push(vm, kArray);
    if (Stack::read({vm, kArray}) == Stack::read({vm, kArgument}))
        sq_clone(vm, kArgument);
    else
        sq_push(vm, kArgument);
    return SQ_SUCCEEDED(sq_call(vm, 2, SQFalse, SQFalse)) ? 0 : SQ_ERROR;
}

/// Sorts a copy, which no comparison can shorten.
SQInteger sort(HSQUIRRELVM vm)
{
    const SQInteger original = sq_gettop(vm);
    const SQInteger copy = original + 1;
    const bool hasComparison = original == kArgument + 1;
    sq_clone(vm, kArray);

    sq_push(vm, original);
    sq_push(vm, copy);
    if (hasComparison)
        sq_push(vm, kArgument);
    if (SQ_FAILED(sq_call(vm, hasComparison ? 2 : 1, SQFalse, SQFalse)))
        return SQ_ERROR;

    // Unlike a copy element by element, this keeps weak references weak.
    sq_clear(vm, kArray);
    pushText(vm, "extend");
    sq_get(vm, kArray);
    sq_push(vm, kArray);
    sq_push(vm, copy);
    return SQ_SUCCEEDED(sq_call(vm, 2, SQFalse, SQFalse)) ? 0 : SQ_ERROR;
}

// The machine's own map, filter and reduce keep values where neither a growing stack nor the garbage collector finds
// them. These keep everything on the stack, and stop early when the callback shortens the array.

bool pushElement(HSQUIRRELVM vm, SQInteger index)
{
    sq_pushinteger(vm, index);
    return SQ_SUCCEEDED(sq_rawget(vm, kArray));
}

/// For each element, which is then at the index given to `step`, pushes the callback and its `this`. The step adds the
/// arguments, calls, and answers whether that succeeded.
SQInteger walk(HSQUIRRELVM vm, SQInteger first, auto step)
{
    constexpr SQInteger kElement = kResult + 1;
    const SQInteger size = sq_getsize(vm, kArray);
    for (SQInteger index = first; index < size && pushElement(vm, index); ++index) {
        sq_push(vm, kArgument);
        sq_push(vm, kArray);
        if (!step(index, kElement))
            return SQ_ERROR;
        sq_settop(vm, kResult);
    }
    return 1;
}

SQInteger map(HSQUIRRELVM vm)
{
    sq_newarray(vm, 0);
    return walk(vm, 0, [vm](SQInteger, SQInteger element) {
        sq_push(vm, element);
        return SQ_SUCCEEDED(sq_call(vm, 2, SQTrue, SQFalse)) && SQ_SUCCEEDED(sq_arrayappend(vm, kResult));
    });
}

SQInteger filter(HSQUIRRELVM vm)
{
    sq_newarray(vm, 0);
    return walk(vm, 0, [vm](SQInteger index, SQInteger element) {
        sq_pushinteger(vm, index);
        sq_push(vm, element);
        if (SQ_FAILED(sq_call(vm, 3, SQTrue, SQFalse)))
            return false;
        if (readBool({vm, -1})) {
            sq_push(vm, element);
            sq_arrayappend(vm, kResult);
        }
        return true;
    });
}

SQInteger reduce(HSQUIRRELVM vm)
{
    if (!pushElement(vm, 0))
        return 0;
    return walk(vm, 1, [vm](SQInteger, SQInteger element) {
        sq_push(vm, kResult);
        sq_push(vm, element);
        if (SQ_FAILED(sq_call(vm, 3, SQTrue, SQFalse)))
            return false;
        // The new result moves down to the old one's place.
        while (sq_gettop(vm) > kResult)
            sq_remove(vm, kResult);
        return true;
    });
}

} // namespace

void guardArrayLibrary(const Table& root)
{
    installGuard(root, "array", {-2, ".n"}, trampoline<allocate>);

    const Table methods = getBuiltInMethods(OT_ARRAY);
    installGuard(methods, "resize", {-2, "an"}, trampoline<allocate>);
    installGuard(methods, "extend", {2, "aa"}, trampoline<extend>);
    installGuard(methods, "sort", {-1, "ac"}, trampoline<sort>);
    installGuard(methods, "map", {2, "ac"}, trampoline<map>);
    installGuard(methods, "filter", {2, "ac"}, trampoline<filter>);
    installGuard(methods, "reduce", {2, "ac"}, trampoline<reduce>);
}

} // namespace kro::script::detail
