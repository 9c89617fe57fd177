#include "engine/script/binding/Guards.h"
#include "engine/tools/ScopeExit.h"

namespace kro::script::detail {

namespace {

/// The machine limits native recursion to a hundred calls, but counts them anew in each coroutine.
constexpr std::size_t kMaxNestedCoroutines = 16;
/// A stack cannot grow while a property is being read, and the machine would start a coroutine with a few slots.
constexpr SQInteger kCoroutineStackSlots = 2048;

/// As many as a call in source text can have.
constexpr SQInteger kMaxSpreadValues = 256;
/// So few need no more stack room than every native function is guaranteed.
constexpr SQInteger kFewSpreadValues = 8;
constexpr std::string_view kStackGrowerKey = "growStack";

/// Out of the scripts' reach. It has a slot for every built-in method.
Table getRegistry()
{
    const Stack stack;
    sq_pushregistrytable(s_vm);
    return Table(Stack::read(stack.top()));
}

HSQUIRRELVM readCoroutine(StackSlot slot)
{
    HSQUIRRELVM coroutine = nullptr;
    sq_getthread(slot.vm, slot.index, &coroutine);
    return coroutine;
}

SQInteger createCoroutine(HSQUIRRELVM vm)
{
    if (typeAt({vm, 2}) != Type::Closure)
        throwError("a coroutine needs a script function");
    sq_move(sq_newthread(vm, kCoroutineStackSlots), vm, 2);
    return 1;
}

SQInteger enterCoroutine(HSQUIRRELVM vm)
{
    if (s_runningCoroutines.size() >= kMaxNestedCoroutines)
        throwError("Native stack overflow");
    s_runningCoroutines.push_back(readCoroutine({vm, 1}));
    const tools::ScopeExit leave([] { s_runningCoroutines.pop_back(); });
    return callOriginal(vm);
}

SQInteger startCoroutine(HSQUIRRELVM vm)
{
    if (sq_getvmstate(readCoroutine({vm, 1})) != SQ_VMSTATE_IDLE)
        throwError("only an idle coroutine can be called");
    return enterCoroutine(vm);
}

/// Nobody would wake the main thread, and every later call would run on its abandoned frames.
SQInteger suspend(HSQUIRRELVM vm)
{
    if (vm == s_vm)
        throwError("only a coroutine can be suspended");
    sq_poptop(vm);
    return sq_suspendvm(vm);
}

SQInteger getStackInfos(HSQUIRRELVM vm, HSQUIRRELVM inspected)
{
    const SQInteger level = readWideInteger({vm, 2});
    if (level < 0 || level > kMaxCallDepth)
        return 0;
    // The guard's own frame is not counted.
    sq_push(vm, 1);
    sq_pushinteger(vm, inspected == vm ? level + 1 : level);
    return SQ_SUCCEEDED(sq_call(vm, 2, SQTrue, SQFalse)) ? 1 : SQ_ERROR;
}

SQInteger getOwnStackInfos(HSQUIRRELVM vm)
{
    return getStackInfos(vm, vm);
}

SQInteger getCoroutineStackInfos(HSQUIRRELVM vm)
{
    return getStackInfos(vm, readCoroutine({vm, 1}));
}

SQInteger compileString(HSQUIRRELVM vm)
{
    sq_poptop(vm);
    const std::string name = sq_gettop(vm) > 2 ? read<std::string>({vm, 3}) : "unnamedbuffer";
    return SQ_SUCCEEDED(compileSource(vm, read<std::string>({vm, 2}), name)) ? 1 : SQ_ERROR;
}

SQInteger bindEnvironment(HSQUIRRELVM vm)
{
    if (isBuiltInMethod({vm, 1}))
        throwError("a built-in method cannot be bound");
    sq_poptop(vm);
    return SQ_SUCCEEDED(sq_bindenv(vm, 1)) ? 1 : SQ_ERROR;
}

/// Given the root that a function has already, the machine would free its weak reference and then use it.
SQInteger setRoot(HSQUIRRELVM vm)
{
    const Object pin = Stack::read({vm, 2}).makeWeak();
    return callOriginal(vm);
}

/// A function that does nothing, in a large frame. Reserving stack room directly would leave the captured variables of
/// running functions pointing into the old stack.
Object makeStackGrower()
{
    const Stack stack;
    for (SQInteger slot = 0; slot < kMaxSpreadValues; ++slot)
        sq_pushnull(s_vm);
    const SQFUNCTION doNothing = [](HSQUIRRELVM) -> SQInteger { return 0; };
    sq_newclosure(s_vm, doNothing, kMaxSpreadValues);
    return Stack::read(stack.top());
}

/// The machine spreads the array over its stack without making room.
SQInteger callWithArray(HSQUIRRELVM vm)
{
    const SQInteger count = sq_getsize(vm, 2);
    if (count > kMaxSpreadValues)
        throwError("wrong number of parameters");
    if (count > kFewSpreadValues) {
        Stack::push(vm, getRegistry().get(kStackGrowerKey));
        // These make up for the values that are pushed on the way to the original.
        for (SQInteger slot = 0; slot < kFewSpreadValues; ++slot)
            sq_pushnull(vm);
        if (SQ_FAILED(sq_call(vm, kFewSpreadValues, SQFalse, SQFalse)))
            return SQ_ERROR;
        sq_poptop(vm);
    }
    return callOriginal(vm);
}

void guardCoroutines(const Table& root)
{
    installGuard(root, "newthread", {2, ".c"}, trampoline<createCoroutine>);
    installGuard(root, "suspend", {-1, nullptr}, trampoline<suspend>);

    const Table methods = getBuiltInMethods(OT_THREAD);
    installGuard(methods, "call", {-1, "v"}, trampoline<startCoroutine>);
    installGuard(methods, "wakeup", {-1, "v"}, trampoline<enterCoroutine>);
    installGuard(methods, "wakeupthrow", {-2, "v"}, trampoline<enterCoroutine>);
    installGuard(methods, "getstackinfos", {2, "vn"}, trampoline<getCoroutineStackInfos>);
}

void guardFunctions()
{
    getRegistry().set(kStackGrowerKey, makeStackGrower());

    const Table methods = getBuiltInMethods(OT_CLOSURE);
    installGuard(methods, "acall", {2, "ca"}, trampoline<callWithArray>);
    installGuard(methods, "pacall", {2, "ca"}, trampoline<callWithArray>);
    installGuard(methods, "bindenv", {2, "c x|y|t"}, trampoline<bindEnvironment>);
    installGuard(methods, "setroot", {2, "ct"}, trampoline<setRoot>);
}

} // namespace

bool isBuiltInMethod(StackSlot function)
{
    return typeAt(function) == Type::NativeClosure && getRegistry().findOwn(Stack::read(function));
}

void guardBaseLibrary(const Table& root)
{
    // The machine follows a null root table blindly.
    installGuard(root, "setroottable", {2, ".t"}, trampoline<callOriginal>);
    installGuard(root, "getstackinfos", {2, ".n"}, trampoline<getOwnStackInfos>);
    installGuard(root, "compilestring", {-2, ".ss"}, trampoline<compileString>);
    guardCoroutines(root);
    guardFunctions();

    const Table registry = getRegistry();
    for (const SQObjectType type : {OT_TABLE, OT_ARRAY, OT_STRING, OT_INTEGER, OT_GENERATOR, OT_CLOSURE, OT_THREAD,
                                    OT_CLASS, OT_INSTANCE, OT_WEAKREF}) {
        for (const Slot& method : getBuiltInMethods(type).getSlots())
            registry.set(method.value, true);
    }
}

} // namespace kro::script::detail
