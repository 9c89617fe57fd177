#pragma once

#include "engine/script/binding/Native.h"
#include "engine/script/binding/Table.h"

#include <initializer_list>

namespace kro::script {

namespace detail {

void bindFunction(const Table& table, std::string_view name, tools::WeakId owner, Arity arity,
                  std::initializer_list<Native> forms);
void bindCppInstance(const Table& table, tools::WeakId owner, const TypeInfo& type);

} // namespace detail

/// Puts native functions into a table. Those bound to an `Owner` act on it whatever their `this` is, and raise a
/// script error once it is gone.
template <class Owner>
class TableBinding {
public:
    TableBinding(Table table, tools::WeakId owner) : m_table(std::move(table)), m_owner(owner) {}

    template <class Callable>
    TableBinding& function(std::string_view name, Callable callable)
    {
        detail::bindFunction(m_table, name, m_owner, detail::Arity::Fixed, {detail::makeNative<Owner>(callable)});
        return *this;
    }

    /// Forms of one function that differ in their number of arguments.
    template <class... Callables>
    TableBinding& overloads(std::string_view name, Callables... forms)
    {
        detail::bindFunction(m_table, name, m_owner, detail::Arity::Overloaded, {detail::makeNative<Owner>(forms)...});
        return *this;
    }

    /// Sets "CppInstance", which makes the table, and every table that delegates to it, an argument for an `Owner`.
    TableBinding& cppInstance()
    {
        detail::bindCppInstance(m_table, m_owner, detail::typeInfo<Owner>);
        return *this;
    }

private:
    Table m_table;
    tools::WeakId m_owner;
};

template <detail::Referable Owner>
[[nodiscard]] TableBinding<Owner> bind(Table table, Owner& owner)
{
    return {std::move(table), owner.getWeakId()};
}

[[nodiscard]] inline TableBinding<void> bind(Table table)
{
    return {std::move(table), {}};
}

} // namespace kro::script
