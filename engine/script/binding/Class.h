#pragma once

#include "engine/script/binding/Native.h"

#include <initializer_list>
#include <new>

namespace kro::script {

namespace detail {

/// How an instance keeps its payload.
struct PayloadTraits {
    static constexpr std::size_t kMaxAlignment = alignof(void*);

    bool isHandle;
    std::size_t size;
    void (*copy)(void* target, const void* source);
    void (*destroy)(void* payload);
};

ClassRecord& createClass(TypeInfo& type, std::string_view name, const PayloadTraits& traits);
void publishClass(ClassRecord& record);
void setConstructor(ClassRecord& record, void (*construct)(void* payload));
void addMethod(ClassRecord& record, std::string_view name, Arity arity, std::initializer_list<Native> forms);
void addProperty(ClassRecord& record, std::string_view name, const Native& getter, const Native& setter);

} // namespace detail

/// Makes the script class of `T`. An instance of a Trackable type refers to an object and raises a script error once
/// that is gone; an instance of any other type owns a copy. A C++ type has one script class.
template <class T>
class Class {
public:
    /// Error messages use the name even when the class is not published.
    explicit Class(std::string_view name) : m_record(detail::createClass(detail::typeInfo<T>, name, kTraits)) {}

    /// Puts the class into the root table.
    Class& publish()
    {
        detail::publishClass(m_record);
        return *this;
    }

    /// Lets scripts make instances, which hold a `T{}` or refer to nothing. Arguments are ignored.
    Class& constructor()
    {
        detail::setConstructor(m_record, [](void* payload) { new (payload) Payload{}; });
        return *this;
    }

    template <class Callable>
    Class& function(std::string_view name, Callable callable)
    {
        detail::addMethod(m_record, name, detail::Arity::Fixed, {detail::makeNative<T>(callable)});
        return *this;
    }

    /// Forms of one method that differ in their number of arguments.
    template <class... Callables>
    Class& overloads(std::string_view name, Callables... forms)
    {
        detail::addMethod(m_record, name, detail::Arity::Overloaded, {detail::makeNative<T>(forms)...});
        return *this;
    }

    template <class Member, class Base>
    Class& property(std::string_view name, Member Base::*member) requires std::is_object_v<Member>
    {
        detail::addProperty(m_record, name, detail::erase<T>(member), detail::erase<T, Member>(member));
        return *this;
    }

    template <class Getter, class Setter>
    Class& property(std::string_view name, Getter getter, Setter setter)
    {
        detail::addProperty(m_record, name, detail::makeNative<T>(getter), detail::makeNative<T>(setter));
        return *this;
    }

    /// The getter may also be a pointer to a data member.
    template <class Getter>
    Class& readOnly(std::string_view name, Getter getter)
    {
        detail::addProperty(m_record, name, detail::makeNative<T>(getter), {});
        return *this;
    }

private:
    using Payload = std::conditional_t<detail::Referable<T>, tools::WeakId, T>;
    static_assert(alignof(Payload) <= detail::PayloadTraits::kMaxAlignment);

    static constexpr detail::PayloadTraits kTraits{
        detail::Referable<T>, sizeof(Payload),
        [](void* target, const void* source) { new (target) Payload(*static_cast<const Payload*>(source)); },
        [](void* payload) { static_cast<Payload*>(payload)->~Payload(); }};

    detail::ClassRecord& m_record;
};

} // namespace kro::script
