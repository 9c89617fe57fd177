/*
 * Places native functions, object handles and constants in script tables by way of the machine's
 * stack.
 */
#include "engine/script/binding/Binding.h"

#include "engine/script/binding/Internals.h"
#include "engine/script/binding/Machine.h"

namespace kro::script {

namespace detail {

void bindFunction(const Table& table, std::string_view name, tools::WeakId owner, Arity arity,
                  std::initializer_list<Native> forms)
{
    // An empty table, such as rootTable() gives without a machine, is skipped.
    if (!table)
        return;
    Stack stack;
    const int index = stack.push(table).index;
    pushText(s_vm, name);
    pushFunction(s_vm, name, arity, forms, nullptr, owner);
    // Takes the function and, below it, the name from the stack, so the name has to be pushed
    // first.
    sq_rawset(s_vm, index);
}

void bindCppInstance(const Table& table, tools::WeakId owner, const TypeInfo& type)
{
    const Stack stack;
    pushUserData<TypedHandle>(s_vm, TypedHandle{owner, &type});
    // The tag marks the user data as a TypedHandle, so that it can be told from other user data.
    sq_settypetag(s_vm, -1, kTypedHandleTag);
    table.set(kCppInstanceKey, Stack::read(stack.top()));
}

} // namespace detail

Table rootTable()
{
    const Machine* machine = Machine::find();
    return machine ? machine->getRootTable() : Table();
}

Table publishTable(std::string_view name)
{
    Table table = Table::create();
    rootTable().set(name, table);
    return table;
}

Table publishConstants(std::string_view name, std::initializer_list<Constant> constants)
{
    Table table = Table::create();
    for (const Constant& constant : constants)
        table.set(constant.name, constant.value);

    const detail::Stack stack;
    // The compiler looks constants up here, not in the root table.
    sq_pushconsttable(stack.vm());
    Table(detail::Stack::read(stack.top())).set(name, table);
    return table;
}

} // namespace kro::script
