/*
 * Fills the native block of script instances and reads objects and values back out of it.
 * fillInstance writes the header and payload and then sets releaseInstance as the release hook,
 * which findInstance takes as proof that the block is filled. Handles are looked up by findHandle,
 * in an instance or in a table's "CppInstance", and accepted for a declared base type as well,
 * whereas values must match their type exactly. The read functions raise script errors that tell a
 * wrong class from a dead object, while the find functions return null.
 */
#include "engine/script/binding/Instance.h"

#include "engine/script/binding/Table.h"

namespace kro::script::detail {

namespace {

// Climbs from the actual type through its declared bases. A Derived therefore passes where its
// Base is wanted, but a Base never passes for a Derived; a null type matches nothing.
bool isA(const TypeInfo* actual, const TypeInfo& wanted)
{
    while (actual && actual != &wanted)
        actual = actual->base;
    return actual != nullptr;
}

std::string_view nameOf(const TypeInfo& type, std::string_view fallback)
{
    return type.scriptClass ? type.scriptClass->name : fallback;
}

/// The handle in an instance or in a table's "CppInstance". An instance that owns a value has an empty one.
std::optional<TypedHandle> findHandle(StackSlot slot)
{
    if (InstanceHeader* instance = findInstance(slot)) {
        const ClassRecord& record = *instance->record;
        // The payload of a value class is no WeakId and must not be read as one, so the handle
        // stays empty while the type is still reported for the class check.
        return TypedHandle{record.traits.isHandle ? instance->handle() : tools::WeakId{}, &record.type};
    }
    if (typeAt(slot) != Type::Table)
        return std::nullopt;

    const Object cppInstance = Table(Stack::read(slot)).get(kCppInstanceKey);
    if (cppInstance.getType() != Type::UserData)
        return std::nullopt;
    Stack stack;
    SQUserPointer data;
    SQUserPointer tag;
    sq_getuserdata(stack.vm(), stack.push(cppInstance).index, &data, &tag);
    // Other user data may sit under the same key; only the tag shows that the block really holds a
    // TypedHandle.
    return tag == kTypedHandleTag ? std::optional(*static_cast<TypedHandle*>(data)) : std::nullopt;
}

[[noreturn]] void throwWrongClass(const TypeInfo& wanted, const TypeInfo& actual)
{
    throwError("wrong class: expected ", nameOf(wanted, "another kind of object"), ", got ",
               nameOf(actual, "the table of a native object"));
}

[[noreturn]] void throwNothingNative(StackSlot slot, const TypeInfo& wanted)
{
    if (typeAt(slot) == Type::Instance)
        throwError("the instance holds no ", nameOf(wanted, "native object"));
    if (typeAt(slot) == Type::Table && !wanted.scriptClass)
        throwError("the table has no \"", kCppInstanceKey, "\"");
    throwError("the object is not a class instance");
}

[[noreturn]] void throwDead(tools::WeakId handle, const TypeInfo& type)
{
    // An empty handle never referred to an object, unlike one whose object has since died, so the
    // two get different messages.
    if (handle.isEmpty())
        throwError("the ", nameOf(type, "object"), " refers to nothing");
    throwGone(type);
}

tools::WeakId checkHandle(const TypedHandle& found, const TypeInfo& wanted)
{
    // The class is checked before the life of the object, so a dead object of the wrong class is
    // reported as the wrong class.
    if (!isA(found.type, wanted))
        throwWrongClass(wanted, *found.type);
    if (!found.handle.resolve())
        throwDead(found.handle, *found.type);
    return found.handle;
}

} // namespace

SQInteger releaseInstance(SQUserPointer block, SQInteger)
{
    auto* instance = static_cast<InstanceHeader*>(block);
    // Relies on the hook being set only on filled blocks: the record and the payload must both
    // exist here.
    instance->record->traits.destroy(instance->payload());
    return 1;
}

void fillInstance(StackSlot slot, const ClassRecord& record, const void* source)
{
    SQUserPointer block;
    // The record is the type tag to look for, and the machine also searches the base classes for
    // it. Instances of a script class derived from this one pass; those of unrelated classes fail.
    if (SQ_FAILED(sq_getinstanceup(slot.vm, slot.index, &block, const_cast<ClassRecord*>(&record))))
        throwError("the object is not a class instance");
    // Filling a block twice, as by a second call of the constructor, would overwrite a live
    // payload without destroying it.
    if (findInstance(slot))
        throwError("the ", record.name, " has been constructed already");

    auto* instance = new (block) InstanceHeader{&record};
    if (source)
        record.traits.copy(instance->payload(), source);
    else
        record.construct(instance->payload());
    // Comes last on purpose. If the copy or the constructor throws, the instance still counts as
    // unfilled, and its release will not destroy a payload that was never made.
    sq_setreleasehook(slot.vm, slot.index, releaseInstance);
}

void pushInstance(SQVM* vm, const TypeInfo& type, const void* payload)
{
    if (!type.scriptClass)
        throwError("a native value has no script class");
    Stack::push(vm, type.scriptClass->scriptClass);
    // Creates the instance without running the script constructor; fillInstance then supplies the
    // payload, so this works for classes that scripts cannot construct.
    sq_createinstance(vm, -1);
    sq_remove(vm, -2);
    fillInstance({vm, -1}, *type.scriptClass, payload);
}

void throwBadReceiver(StackSlot slot, const TypeInfo& wanted)
{
    // Reading throws for all but an instance of the right class, which can then only hold a dead handle.
    throwDead(*static_cast<const tools::WeakId*>(readValue(slot, wanted)), wanted);
}

void* findValue(StackSlot slot, const TypeInfo& type)
{
    InstanceHeader* instance = findInstance(slot);
    // The types must be identical because callers cast the payload straight to the C++ type; a
    // merely related type is not enough.
    return instance && &instance->record->type == &type ? instance->payload() : nullptr;
}

void* readValue(StackSlot slot, const TypeInfo& type)
{
    InstanceHeader* instance = findInstance(slot);
    if (!instance)
        throwNothingNative(slot, type);
    if (&instance->record->type != &type)
        throwWrongClass(type, instance->record->type);
    return instance->payload();
}

tools::Trackable* findObject(StackSlot slot, const TypeInfo& type)
{
    const std::optional<TypedHandle> found = findHandle(slot);
    // A missing handle, an unrelated class and a dead object all end as null here, without an
    // error.
    return found && isA(found->type, type) ? found->handle.resolve() : nullptr;
}

tools::WeakId readHandle(StackSlot slot, const TypeInfo& type)
{
    const std::optional<TypedHandle> found = findHandle(slot);
    if (!found)
        throwNothingNative(slot, type);
    return checkHandle(*found, type);
}

tools::WeakId readOptionalHandle(StackSlot slot, const TypeInfo& type)
{
    const std::optional<TypedHandle> found = findHandle(slot);
    // Only a value with no native handle at all becomes an empty handle. A wrong class or a dead
    // object still raises an error in checkHandle.
    return found ? checkHandle(*found, type) : tools::WeakId{};
}

void throwGone(const TypeInfo& type)
{
    throwError("the ", nameOf(type, "object"), " is gone");
}

} // namespace kro::script::detail
