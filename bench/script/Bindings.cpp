// Bound functions and properties against natives written by hand for the machine's C interface, which keep a raw
// pointer and so could not tell that their object is gone.

#include "bench/support/Rows.h"
#include "engine/script/binding/Binding.h"
#include "engine/script/binding/Machine.h"

#include <benchmark/benchmark.h>
#include <squirrel.h>

#include <cstring>

namespace {

using namespace kro;

constexpr int kUsesPerRun = 1000;
/// About a millisecond of script.
constexpr int kRunsPerTurn = 10;

struct Unit final : tools::Trackable, tools::ReferenceCounter {
    int add(int a, int b) { return level = a + b; }

    int level = 0;
};

// A runtime error in the script aborts the program, so a run that broke off early cannot pass for
// a fast one.
struct Silence final : script::IMachineListener {
    void printHandler(std::string_view) override {}
    void errorPrintHandler(std::string_view) override {}
    void runtimeErrorHandler(const script::RuntimeError&) override { std::abort(); }
};

// Only the address matters: the machine compares it with the tag of an instance's class before it
// hands out the pointer.
void* const kUnitTag = &script::detail::typeInfo<Unit>;

// Shared by both hand-written `add` natives, which differ only in how they find the unit. Slot 1
// holds the script's `this`, so the two numbers are in slots 2 and 3.
SQInteger pushSum(HSQUIRRELVM vm, SQUserPointer unit)
{
    SQInteger a;
    SQInteger b;
    if (SQ_FAILED(sq_getinteger(vm, 2, &a)) || SQ_FAILED(sq_getinteger(vm, 3, &b)))
        return sq_throwerror(vm, "expected two numbers");
    sq_pushinteger(vm, static_cast<Unit*>(unit)->add(static_cast<int>(a), static_cast<int>(b)));
    return 1;
}

SQInteger addByHand(HSQUIRRELVM vm)
{
    SQUserPointer unit;
    // The machine pushes a closure's free variables after the arguments, so the owner that
    // addNative() stored is on top: `this`, a and b in slots 1 to 3, the unit in slot 4.
    return SQ_FAILED(sq_getuserpointer(vm, -1, &unit)) ? SQ_ERROR : pushSum(vm, unit);
}

SQInteger addMethodByHand(HSQUIRRELVM vm)
{
    SQUserPointer unit;
    return SQ_FAILED(sq_getinstanceup(vm, 1, &unit, kUnitTag)) ? SQ_ERROR : pushSum(vm, unit);
}

SQInteger getByHand(HSQUIRRELVM vm)
{
    SQUserPointer unit;
    const SQChar* key;
    // The machine calls `_get` with the key in slot 2 when a lookup finds no such member. `Level`
    // is not a member of the class and so comes through here, while `add` is found directly.
    if (SQ_FAILED(sq_getinstanceup(vm, 1, &unit, kUnitTag)) || SQ_FAILED(sq_getstring(vm, 2, &key)) ||
        std::strcmp(key, "Level") != 0)
        return SQ_ERROR;
    sq_pushinteger(vm, static_cast<Unit*>(unit)->level);
    return 1;
}

/// Into the table or class on top of the stack.
void addNative(HSQUIRRELVM vm, const char* name, SQFUNCTION function, int parameterCount, Unit* owner = nullptr)
{
    sq_pushstring(vm, name, -1);
    if (owner)
        sq_pushuserpointer(vm, owner);
    // Takes the owner off the stack as the closure's one free variable, leaving the name and the
    // closure.
    sq_newclosure(vm, function, owner ? 1 : 0);
    // The count includes `this`: 3 for `add` with its two numbers, 2 for `_get` with its key.
    sq_setparamscheck(vm, parameterCount, nullptr);
    // The closure is at -1, its name at -2 and the receiving table or class at -3; both upper
    // slots are popped, so the receiver is on top again for the next call.
    sq_newslot(vm, -3, SQFalse);
}

script::Object handWrittenTable(Unit& unit)
{
    const script::detail::Stack stack;
    sq_newtable(stack.vm());
    addNative(stack.vm(), "add", addByHand, 3, &unit);
    return script::detail::Stack::read(stack.top());
}

script::Object handWrittenInstance(Unit& unit)
{
    const script::detail::Stack stack;
    sq_newclass(stack.vm(), SQFalse);
    sq_settypetag(stack.vm(), -1, kUnitTag);
    addNative(stack.vm(), "add", addMethodByHand, 3);
    addNative(stack.vm(), "_get", getByHand, 2);
    // Squirrel locks a class once it has an instance, so the tag and both natives must be set
    // before this.
    sq_createinstance(stack.vm(), -1);
    // Stores the bare address without taking a reference, so the unit has to outlive every script
    // call on this instance.
    sq_setinstanceup(stack.vm(), -1, &unit);
    return script::detail::Stack::read(stack.top());
}

script::Object boundTable(Unit& unit)
{
    const script::Table table = script::Table::create();
    script::bind(table, unit).function("add", &Unit::add);
    return table;
}

script::Object boundInstance(Unit& unit)
{
    // The property that is read is the last of as many as a sprite has.
    script::Class<Unit> unitClass("Unit");
    for (const char* name : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "Level"})
        unitClass.property(name, &Unit::level);
    unitClass.function("add", &Unit::add);
    // Is given only the unit and not the class, so the class has to be described first.
    return script::Object::from(unit);
}

/// Both subjects in one machine, used by the same script, in turns.
void useInTurns(benchmark::State& state, script::Object (*publish)(Unit&), script::Object (*publishByHand)(Unit&),
                std::string_view statement)
{
    // The order of these locals matters: they are destroyed in reverse, so the script objects and
    // the unit go before the machine, and the machine before its listener.
    Silence silence;
    script::Machine machine(silence);
    const auto unit = tools::makeIntrusive<Unit>();

    // Unrolled, so that the script's own loop does not hide the difference.
    std::string source = "local unit = vargv[0], result\n";
    // Writes 1000 lines such as "result = unit.add(1, 2)"; at 10 runs per turn, each turn makes
    // 10,000 uses.
    for (int index = 0; index < kUsesPerRun; ++index)
        source += tools::concat("result = ", statement, '\n');
    script::CompileError error;
    // Compiled once and given its subject as vargv[0], so both sides run the very same bytecode
    // and differ only in the object passed.
    const script::Function run(machine.getRootTable(), machine.compile(source, "benchmark", error));
    const script::Object bound = publish(*unit);
    const script::Object byHand = publishByHand(*unit);

    bench::timeInTurns(
        state, kRunsPerTurn, [&] { run(bound); }, [&] { run(byHand); });
}

// The second argument becomes part of the benchmark's name, as in "useInTurns/call", by which the
// rows below refer to it.
BENCHMARK_CAPTURE(useInTurns, call, boundTable, handWrittenTable, "unit.add(1, 2)")->Iterations(1);
BENCHMARK_CAPTURE(useInTurns, method, boundInstance, handWrittenInstance, "unit.add(1, 2)")->Iterations(1);
BENCHMARK_CAPTURE(useInTurns, property, boundInstance, handWrittenInstance, "unit.Level")->Iterations(1);

const bench::InTurns kCall("bound function call", "useInTurns/call", 1.5);
const bench::InTurns kMethod("bound method call", "useInTurns/method", 1.5);
const bench::InTurns kProperty("bound property read", "useInTurns/property", 1.5);

} // namespace
