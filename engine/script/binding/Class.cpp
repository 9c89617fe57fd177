/*
 * Builds a Squirrel class for a C++ type and handles construction, cloning and property access for
 * its instances. createClass makes a ClassRecord whose address becomes the class's type tag and
 * the free variable of its special methods, which is how a running metamethod gets back to its
 * properties and constructor. addMethod puts functions into the class itself, while addProperty
 * changes only the record, which _get and _set search by key. Scripts can construct instances only
 * after setConstructor, and find the class by name in the root table only after publishClass.
 */
#include "engine/script/binding/Instance.h"
#include "engine/script/binding/Machine.h"

#include <algorithm>
#include <bit>

namespace kro::script::detail {

namespace {

// Where a metamethod finds its arguments.
constexpr int kSelf = 1;
constexpr int kKey = 2;
constexpr int kOriginal = 2;
constexpr int kNewValue = 3;

/// The class of the running metamethod, which is its free variable.
const ClassRecord& runningClass(HSQUIRRELVM vm)
{
    HSQOBJECT record;
    // The machine pushes free variables after the arguments, so the record is on top only until
    // the metamethod pushes something itself.
    sq_getstackobj(vm, -1, &record);
    return *static_cast<const ClassRecord*>(record._unVal.pUserPointer);
}

const Property* findProperty(HSQUIRRELVM vm, const ClassRecord& record)
{
    HSQOBJECT key;
    sq_getstackobj(vm, kKey, &key);
    // Identity stands for equality only among interned strings. The bits of an integer key could
    // match a string's address, so other types are turned away first.
    if (!sq_isstring(key))
        return nullptr;
    const auto found = std::ranges::find(record.propertyKeys, std::bit_cast<std::uint64_t>(key._unVal));
    // The two vectors run in step: a key found at position 2 belongs to properties[2]. If a name
    // was added twice, the first property is the one found.
    return found == record.propertyKeys.end() ? nullptr : &record.properties[found - record.propertyKeys.begin()];
}

SQInteger getProperty(HSQUIRRELVM vm)
{
    const ClassRecord& record = runningClass(vm);
    const Property* property = findProperty(vm, record);
    if (!property) {
        // Throwing null lets the machine look on, among the functions that all instances have.
        sq_pushnull(vm);
        return sq_throwobject(vm);
    }
    return property->getter.thunk(property->getter, readReceiver({vm, kSelf}, record), {vm, kNewValue});
}

SQInteger setProperty(HSQUIRRELVM vm)
{
    const ClassRecord& record = runningClass(vm);
    const Property* property = findProperty(vm, record);
    if (!property)
        throwError("the index '", read<std::string>({vm, kKey}), "' does not exist");
    if (!property->setter.thunk)
        throwError("the property '", property->name.as<std::string>(), "' is read-only");
    return property->setter.thunk(property->setter, readReceiver({vm, kSelf}, record), {vm, kNewValue});
}

SQInteger construct(HSQUIRRELVM vm)
{
    const ClassRecord& record = runningClass(vm);
    if (!record.construct)
        throwError("scripts cannot create a ", record.name);
    // Without a source, fillInstance calls record.construct, so the check above must come first.
    fillInstance({vm, kSelf}, record, nullptr);
    return 0;
}

SQInteger completeClone(HSQUIRRELVM vm)
{
    // The clone gets a payload of its own through the copy function. An original that was never
    // filled leaves its clone unfilled too.
    if (InstanceHeader* original = findInstance({vm, kOriginal}))
        fillInstance({vm, kSelf}, *original->record, original->payload());
    return 0;
}

/// Into the class on top of the stack.
void addSpecialMethod(ClassRecord& record, const char* name, SQFUNCTION function)
{
    pushText(s_vm, name);
    sq_pushuserpointer(s_vm, &record);
    sq_newclosure(s_vm, function, 1);
    sq_setparamscheck(s_vm, kAtLeastThis, nullptr);
    sq_setnativeclosurename(s_vm, -1, name);
    // The closure has already taken the record's pointer off the stack, so the class lies at -3,
    // below the name and the closure.
    sq_newslot(s_vm, -3, SQFalse);
}

} // namespace

ClassRecord& createClass(TypeInfo& type, std::string_view name, const PayloadTraits& traits)
{
    const Stack stack;
    auto& classes = Machine::instance().m_classes;
    // Allocated on its own, so that its address stays the same as the list grows; the type tag,
    // the free variables and type.scriptClass all keep that address.
    ClassRecord& record = *classes.emplace_back(new ClassRecord{type, std::string(name), traits});
    type.scriptClass = &record;

    sq_newclass(s_vm, SQFalse);
    sq_settypetag(s_vm, -1, &record);
    // With 8-byte pointers, a payload of 12 bytes makes a block of 8 + 12 = 20 bytes.
    const std::size_t instanceBytes = sizeof(InstanceHeader) + traits.size;
    sq_setclassudsize(s_vm, -1, static_cast<SQInteger>(instanceBytes));
    addSpecialMethod(record, "constructor", trampoline<construct>);
    addSpecialMethod(record, "_cloned", trampoline<completeClone>);
    addSpecialMethod(record, "_get", trampoline<getProperty>);
    addSpecialMethod(record, "_set", trampoline<setProperty>);
    record.scriptClass = Stack::read(stack.top());
    return record;
}

void publishClass(ClassRecord& record)
{
    Machine::instance().getRootTable().set(record.name, record.scriptClass);
}

void setConstructor(ClassRecord& record, void (*construct)(void* payload))
{
    record.construct = construct;
}

void addMethod(ClassRecord& record, std::string_view name, Arity arity, std::initializer_list<Native> forms)
{
    Stack stack;
    const int index = stack.push(record.scriptClass).index;
    pushText(s_vm, name);
    pushFunction(s_vm, name, arity, forms, &record, {});
    sq_newslot(s_vm, index, SQFalse);
}

void addProperty(ClassRecord& record, std::string_view name, const Native& getter, const Native& setter)
{
    assert(getter.argumentCount == 0 && (!setter.thunk || setter.argumentCount == 1));
    // Keeping the name also keeps its string alive; otherwise the identity stored below could pass
    // to a different string.
    record.properties.push_back({Object::from(name), getter, setter});
    record.propertyKeys.push_back(record.properties.back().name.getIdentity());
}

} // namespace kro::script::detail
