/*
 * Lets C++ hold script values and work on them. An Object is a type tag, a raw payload and the
 * number of the session it was read in; it touches the machine only while that number equals
 * s_session, and otherwise acts as null. Stack::read takes the reference that an Object owns and
 * Stack::push puts the value back on a stack, and the operations here combine the two under a
 * Stack that restores the height.
 */
#include "engine/script/binding/Guards.h"

#include <bit>

namespace kro::script {

using detail::s_session;
using detail::s_vm;
using detail::Stack;

namespace {

HSQOBJECT toRaw(std::uint32_t tag, std::uint64_t payload)
{
    // The cast compiles only while the machine's value union is exactly eight bytes wide.
    return {static_cast<SQObjectType>(tag), std::bit_cast<SQObjectValue>(payload)};
}

Type toType(std::uint32_t tag)
{
    // clang-format off
    switch (tag) {
    case OT_NULL:          return Type::Null;
    case OT_BOOL:          return Type::Bool;
    case OT_INTEGER:       return Type::Integer;
    case OT_FLOAT:         return Type::Float;
    case OT_STRING:        return Type::String;
    case OT_TABLE:         return Type::Table;
    case OT_ARRAY:         return Type::Array;
    case OT_CLOSURE:       return Type::Closure;
    case OT_NATIVECLOSURE: return Type::NativeClosure;
    case OT_GENERATOR:     return Type::Generator;
    case OT_USERDATA:      return Type::UserData;
    case OT_USERPOINTER:   return Type::UserPointer;
    case OT_THREAD:        return Type::Thread;
    case OT_CLASS:         return Type::Class;
    case OT_INSTANCE:      return Type::Instance;
    case OT_WEAKREF:       return Type::WeakReference;
    default:               return Type::Internal;
    }
    // clang-format on
}

} // namespace

Object::Object(const Object& other) : m_tag(other.m_tag), m_session(other.m_session), m_payload(other.m_payload)
{
    // Numbers, booleans and null carry no count, and a value of an earlier session has no machine
    // left to count it.
    if (m_session == s_session && ISREFCOUNTED(m_tag)) {
        HSQOBJECT raw = toRaw(m_tag, m_payload);
        sq_addref(s_vm, &raw);
    }
}

Object::Object(Object&& other) noexcept
    : m_tag(other.m_tag)
    , m_session(std::exchange(other.m_session, 0))
    , m_payload(other.m_payload)
{
}

// The parameter already owns its reference and takes the old value away with it, so the old value
// is released only after the new one is in place. Assigning an object to itself works too.
Object& Object::operator=(Object other) noexcept
{
    std::swap(m_tag, other.m_tag);
    std::swap(m_session, other.m_session);
    std::swap(m_payload, other.m_payload);
    return *this;
}

Object::~Object()
{
    if (m_session == s_session && ISREFCOUNTED(m_tag)) {
        HSQOBJECT raw = toRaw(m_tag, m_payload);
        sq_release(s_vm, &raw);
    }
}

Type Object::getType() const
{
    return m_session == s_session ? toType(m_tag) : Type::Null;
}

bool Object::isTrue() const
{
    // Floats are compared as numbers because -0.0 is false although its bits are not all zero. For
    // the rest, a zero payload is false or 0, while an empty string or table has an address and is
    // true.
    if (getType() == Type::Float)
        return toRaw(m_tag, m_payload)._unVal.fFloat != 0;
    return !isNull() && m_payload != 0;
}

std::vector<Slot> Object::getSlots(bool (*filter)(Type)) const
{
    std::vector<Slot> slots;
    if (!isTable() && !isArray())
        return slots;

    Stack stack;
    const int container = stack.push(*this).index;
    // The null starts the iteration and becomes the iterator. Each sq_next puts a key and a value
    // above it, and popping those two brings it back to the top. The container's index counts from
    // the bottom, so it stays right meanwhile.
    for (sq_pushnull(s_vm); SQ_SUCCEEDED(sq_next(s_vm, container)); sq_pop(s_vm, 2)) {
        if (!filter || filter(detail::typeAt({s_vm, -1})))
            slots.push_back({Stack::read({s_vm, -2}), Stack::read({s_vm, -1})});
    }
    return slots;
}

Object Object::makeWeak() const
{
    if (isNull())
        return {};
    Stack stack;
    // A value without a reference count, such as 5, comes back as itself, and lock then returns it
    // unchanged.
    sq_weakref(s_vm, stack.push(*this).index);
    return Stack::read(stack.top());
}

Object Object::lock() const
{
    if (getType() != Type::WeakReference)
        return *this;
    Stack stack;
    // Pushes null when the target has been freed, so callers must check the result.
    sq_getweakrefval(s_vm, stack.push(*this).index);
    return Stack::read(stack.top());
}

Object Object::clone() const
{
    if (isNull())
        return {};
    Stack stack;
    // Types that the machine cannot clone, such as strings, give null.
    return SQ_SUCCEEDED(sq_clone(s_vm, stack.push(*this).index)) ? Stack::read(stack.top()) : Object();
}

Object Object::bindTo(const Object& environment) const
{
    if (!isFunction())
        return *this;
    Stack stack;
    const int function = stack.push(*this).index;
    if (detail::isBuiltInMethod({s_vm, function}))
        return *this;
    stack.push(environment);
    // Success gives a new closure and leaves this one as it was. If the machine refuses the
    // environment, null for example, the unbound function comes back.
    return SQ_SUCCEEDED(sq_bindenv(s_vm, function)) ? Stack::read(stack.top()) : *this;
}

bool operator==(const Object& a, const Object& b)
{
    // Tables are equal only when they are the same table, but equal strings match because the
    // machine keeps one copy of each text. Integer 1 and float 1.0 differ by type. Objects of a
    // closed session equal null.
    return a.getType() == b.getType() && (a.isNull() || a.m_payload == b.m_payload);
}

namespace detail {

Type typeAt(StackSlot slot)
{
    return toType(sq_gettype(slot.vm, slot.index));
}

Stack::Stack() : m_vm(s_vm)
{
    if (!m_vm)
        throwError("there is no script machine");
    m_height = static_cast<int>(sq_gettop(m_vm));
}

Stack::~Stack()
{
    sq_settop(m_vm, m_height);
}

StackSlot Stack::top() const
{
    // Counted from the bottom, so the index still names this slot after further pushes.
    return {m_vm, static_cast<int>(sq_gettop(m_vm))};
}

StackSlot Stack::push(const Object& object)
{
    push(m_vm, object);
    return top();
}

Object Stack::read(StackSlot slot)
{
    HSQOBJECT raw;
    sq_getstackobj(slot.vm, slot.index, &raw);
    // This is the reference that the destructor gives back; values without a count are left alone.
    sq_addref(slot.vm, &raw);

    Object object;
    object.m_tag = raw._type;
    object.m_session = s_session;
    object.m_payload = std::bit_cast<std::uint64_t>(raw._unVal);
    return object;
}

void Stack::push(SQVM* vm, const Object& object)
{
    if (object.m_session == s_session)
        sq_pushobject(vm, toRaw(object.m_tag, object.m_payload));
    else
        sq_pushnull(vm);
}

} // namespace detail

} // namespace kro::script
