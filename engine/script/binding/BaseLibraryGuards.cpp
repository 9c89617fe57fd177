#include "engine/script/binding/Internals.h"
#include "engine/script/binding/Table.h"
#include "engine/tools/ScopeExit.h"

namespace kro::script::detail {

namespace {

/// The machine limits native recursion to a hundred calls, but counts them anew in each coroutine.
constexpr int kMaxNestedCoroutines = 16;
/// What fits the stack room that a native function is guaranteed.
constexpr SQInteger kMaxForwardedValues = 12;

int s_nestedCoroutines = 0;

/// Calls the guarded function, which is the running one's free variable, with the same arguments.
SQInteger forward(HSQUIRRELVM vm)
{
    const SQInteger count = sq_gettop(vm) - 1;
    if (count > kMaxForwardedValues)
        throwError("wrong number of parameters");
    for (SQInteger index = 1; index <= count; ++index)
        sq_push(vm, index);
    return SQ_SUCCEEDED(sq_call(vm, count, SQTrue, SQFalse)) ? 1 : SQ_ERROR;
}

SQInteger enterCoroutine(HSQUIRRELVM vm)
{
    if (s_nestedCoroutines >= kMaxNestedCoroutines)
        throwError("Native stack overflow");
    ++s_nestedCoroutines;
    const tools::ScopeExit leave([] { --s_nestedCoroutines; });
    return forward(vm);
}

/// The machine follows a null root table blindly.
SQInteger setRootTable(HSQUIRRELVM vm)
{
    requireType({vm, 2}, Type::Table);
    return forward(vm);
}

/// Nobody would wake the main thread, and every later call would run on its abandoned frames.
SQInteger suspend(HSQUIRRELVM vm)
{
    if (vm == s_vm)
        throwError("only a coroutine can be suspended");
    return sq_suspendvm(vm);
}

void replace(const Table& table, const char* name, SQFUNCTION guard, bool forwards)
{
    Stack stack;
    if (forwards)
        stack.push(table.get(name));
    sq_newclosure(s_vm, guard, forwards ? 1 : 0);
    sq_setnativeclosurename(s_vm, -1, name);
    table.set(name, Stack::read(stack.top()));
}

} // namespace

void guardBaseLibrary()
{
    const Stack stack;
    sq_pushroottable(s_vm);
    const Table root(Stack::read(stack.top()));
    replace(root, "setroottable", trampoline<setRootTable>, true);
    replace(root, "suspend", trampoline<suspend>, false);

    sq_getdefaultdelegate(s_vm, OT_THREAD);
    const Table coroutineFunctions(Stack::read(stack.top()));
    for (const char* name : {"call", "wakeup", "wakeupthrow"})
        replace(coroutineFunctions, name, trampoline<enterCoroutine>, true);
}

} // namespace kro::script::detail
