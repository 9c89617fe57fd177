/*
 * Implements the table and array handles on top of Squirrel's stack. An operation pushes the
 * handle and its arguments, makes a raw call at the handle's level and reads a result back from
 * the top. The public methods deal with a null handle first, because the machine's calls need a
 * real table or array at that level.
 */
#include "engine/script/binding/Table.h"

#include "engine/script/binding/Internals.h"

namespace kro::script {

using detail::s_vm;
using detail::Stack;

Table Table::create()
{
    const Stack stack;
    sq_newtable(s_vm);
    return Table(Stack::read(stack.top()));
}

Object Table::get(std::string_view key) const
{
    if (!*this)
        return {};

    Stack stack;
    const int level = stack.push(*this).index;
    // A failed sq_rawget has popped the key. The delegate is then pushed and slides down to
    // `level` once the table below it is removed. A table without a delegate yields null, which
    // ends the loop.
    while (sq_gettype(s_vm, level) == OT_TABLE) {
        detail::pushText(s_vm, key);
        if (SQ_SUCCEEDED(sq_rawget(s_vm, level)))
            return Stack::read(stack.top());
        sq_getdelegate(s_vm, level);
        sq_remove(s_vm, level);
    }
    return {};
}

// Tells a missing key from one that holds null: the first gives nullopt, the second a null Object.
std::optional<Object> Table::findOwn(const Object& key) const
{
    if (!*this)
        return std::nullopt;

    Stack stack;
    const int table = stack.push(*this).index;
    stack.push(key);
    if (SQ_FAILED(sq_rawget(s_vm, table)))
        return std::nullopt;
    return Stack::read(stack.top());
}

void Table::remove(const Object& key) const
{
    if (!*this)
        return;
    Stack stack;
    const int table = stack.push(*this).index;
    stack.push(key);
    sq_rawdeleteslot(s_vm, table, SQFalse);
}

bool Table::setDelegate(const Table& delegate) const
{
    if (!*this)
        return false;
    Stack stack;
    const int table = stack.push(*this).index;
    // A null `delegate` is pushed as null and takes the present one away.
    stack.push(delegate);
    return SQ_SUCCEEDED(sq_setdelegate(s_vm, table));
}

// Relies on `set` having ruled out a null handle.
void Table::setObject(const Object& key, const Object& value) const
{
    Stack stack;
    const int table = stack.push(*this).index;
    stack.push(key);
    stack.push(value);
    sq_rawset(s_vm, table);
}

Array Array::create(std::size_t size)
{
    const Stack stack;
    sq_newarray(s_vm, static_cast<SQInteger>(size));
    return Array(Stack::read(stack.top()));
}

std::size_t Array::size() const
{
    if (!*this)
        return 0;
    Stack stack;
    return static_cast<std::size_t>(sq_getsize(s_vm, stack.push(*this).index));
}

void Array::resize(std::size_t size) const
{
    if (!*this)
        return;
    Stack stack;
    sq_arrayresize(s_vm, stack.push(*this).index, static_cast<SQInteger>(size));
}

Object Array::get(std::size_t index) const
{
    if (!*this)
        return {};
    Stack stack;
    const int array = stack.push(*this).index;
    sq_pushinteger(s_vm, static_cast<SQInteger>(index));
    // An index too large for SQInteger turns negative and fails like one beyond the end.
    return SQ_SUCCEEDED(sq_rawget(s_vm, array)) ? Stack::read(stack.top()) : Object();
}

std::vector<Object> Array::getElements() const
{
    std::vector<Object> elements;
    // The slots are a temporary copy, so their values can be moved out without touching the array.
    for (Slot& slot : getSlots())
        elements.push_back(std::move(slot.value));
    return elements;
}

void Array::setObject(std::size_t index, const Object& value) const
{
    Stack stack;
    const int array = stack.push(*this).index;
    sq_pushinteger(s_vm, static_cast<SQInteger>(index));
    stack.push(value);
    // The result is ignored: beyond the end sq_set fails and the array does not grow.
    sq_set(s_vm, array);
}

void Array::appendObject(const Object& value) const
{
    Stack stack;
    const int array = stack.push(*this).index;
    stack.push(value);
    sq_arrayappend(s_vm, array);
}

} // namespace kro::script
