/*
 * Replaces a function of a table or class by a guard that holds the original as its free variable,
 * so that the guard can check its arguments and then pass them on through callOriginal.
 */
#include "engine/script/binding/Guards.h"

namespace kro::script::detail {

void installGuard(const Object& owner, const char* name, Signature signature, SQFUNCTION guard)
{
    Stack stack;
    const int index = stack.push(owner).index;
    pushText(s_vm, name);
    // The lookup of the original uses up this copy of the name; the first stays as the key for the
    // guard.
    pushText(s_vm, name);
    sq_rawget(s_vm, index);
    sq_newclosure(s_vm, guard, 1);
    sq_setparamscheck(s_vm, signature.count, signature.types);
    sq_setnativeclosurename(s_vm, -1, name);
    sq_newslot(s_vm, index, SQFalse);
}

SQInteger callOriginal(HSQUIRRELVM vm)
{
    // What fits the stack room that a native function is guaranteed.
    constexpr SQInteger kMaxValues = 12;

    // With `this` and two arguments the top is 4, so slots 1 to 3 are copied above the original in
    // slot 4.
    const SQInteger count = sq_gettop(vm) - 1;
    if (count > kMaxValues)
        throwError("wrong number of parameters");
    for (SQInteger index = 1; index <= count; ++index)
        sq_push(vm, index);
    return SQ_SUCCEEDED(sq_call(vm, count, SQTrue, SQFalse)) ? 1 : SQ_ERROR;
}

Table getBuiltInMethods(SQObjectType type)
{
    const Stack stack;
    sq_getdefaultdelegate(s_vm, type);
    return Table(Stack::read(stack.top()));
}

SQInteger readWideInteger(StackSlot slot)
{
    SQInteger value = 0;
    sq_getinteger(slot.vm, slot.index, &value);
    return value;
}

} // namespace kro::script::detail
