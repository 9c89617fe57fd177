/*
 * Makes script functions out of Native records and runs their calls. pushFunction packs a
 * FunctionRecord and copies of its forms into one user data, the single free variable of a
 * closure. On a call, callFunction finds that block on top of the stack, picks the form by
 * argument count, settles the target object and runs the form's thunk.
 */
#include "engine/script/binding/Instance.h"

#include <memory>

namespace kro::script::detail {

namespace {

/// The free variable of a native function. Its forms follow it in the same block.
struct FunctionRecord {
    // When set, the target is read from `this`; when null, the owner is used.
    const ClassRecord* receiver;
    // Empty for a function that is bound to no object.
    tools::WeakId owner;
    Arity arity;
    std::uint32_t formCount;

    [[nodiscard]] Native* forms() { return reinterpret_cast<Native*>(this + 1); }
};

const Native& selectForm(FunctionRecord& function, SQInteger argumentCount)
{
    for (const Native& form : std::span(function.forms(), function.formCount)) {
        if (form.argumentCount == argumentCount)
            return form;
    }
    throwError(function.arity == Arity::Fixed ? "wrong number of parameters"
                                              : "No overload matching this argument list found");
}

[[noreturn]] void throwOwnerGone(HSQUIRRELVM vm)
{
    SQStackInfos self;
    sq_stackinfos(vm, 0, &self);
    throwError("the object of \"", self.funcname, "\" is gone");
}

SQInteger callFunction(HSQUIRRELVM vm)
{
    // The stack holds `this`, the arguments and the record.
    const SQInteger top = sq_gettop(vm);
    SQUserPointer data;
    sq_getuserdata(vm, top, &data, nullptr);
    FunctionRecord& function = *static_cast<FunctionRecord*>(data);
    // `this` and the record are not arguments: with two arguments the top is 4, and 4 - 2 gives 2.
    const Native& form = selectForm(function, top - 2);

    if (function.receiver)
        return form.thunk(form, readReceiver({vm, 1}, *function.receiver), {vm, 2});
    // Only a handle that once named an object can be gone; an empty one passes through.
    if (!function.owner.resolve() && !function.owner.isEmpty())
        throwOwnerGone(vm);
    return form.thunk(form, {function.owner}, {vm, 2});
}

} // namespace

void pushFunction(SQVM* vm, std::string_view name, Arity arity, std::span<const Native> forms,
                  const ClassRecord* receiver, tools::WeakId owner)
{
    void* block = sq_newuserdata(vm, sizeof(FunctionRecord) + forms.size_bytes());
    // No release hook is set on the block, so neither the record nor the forms may need a
    // destructor.
    auto* function = new (block) FunctionRecord{receiver, owner, arity, static_cast<std::uint32_t>(forms.size())};
    std::uninitialized_copy(forms.begin(), forms.end(), function->forms());

    sq_newclosure(vm, trampoline<callFunction>, 1);
    sq_setparamscheck(vm, kAtLeastThis, nullptr);
    // The name is copied because a view need not end in a zero.
    sq_setnativeclosurename(vm, -1, std::string(name).c_str());
}

} // namespace kro::script::detail
