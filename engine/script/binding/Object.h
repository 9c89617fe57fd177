#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kro::script {

namespace detail {
class Stack;
}

enum class Type {
    Null,
    Bool,
    Integer,
    Float,
    String,
    Table,
    Array,
    Closure,
    NativeClosure,
    Generator,
    UserData,
    UserPointer,
    Thread,
    Class,
    Instance,
    WeakReference,
    Internal
};

struct Slot;

/// Holds any script value and keeps it alive; null by default. It may outlive the machine and is null from then on.
/// The templates are defined by Conversion.h.
class Object {
public:
    Object() = default;
    Object(const Object& other);
    Object(Object&& other) noexcept;
    Object& operator=(Object other) noexcept;
    ~Object();

    template <class T>
    [[nodiscard]] static Object from(const T& value);

    [[nodiscard]] Type getType() const;
    [[nodiscard]] bool isNull() const { return getType() == Type::Null; }
    [[nodiscard]] bool isNumber() const { return getType() == Type::Integer || getType() == Type::Float; }
    [[nodiscard]] bool isString() const { return getType() == Type::String; }
    [[nodiscard]] bool isTable() const { return getType() == Type::Table; }
    [[nodiscard]] bool isArray() const { return getType() == Type::Array; }
    [[nodiscard]] bool isFunction() const { return getType() == Type::Closure || getType() == Type::NativeClosure; }
    /// False for null, false, 0 and 0.0.
    [[nodiscard]] bool isTrue() const;

    /// Converts as for a parameter of type `T`, and throws ScriptException where that would be a script error.
    template <class T>
    [[nodiscard]] T as() const;

    /// The same, but null gives the fallback.
    template <class T>
    [[nodiscard]] T valueOr(T fallback) const
    {
        return isNull() ? fallback : as<T>();
    }

    /// The native object or value behind an instance, or behind a table with a "CppInstance". Null when there is
    /// none, when it is no `T` and when it is gone.
    template <class T>
    [[nodiscard]] T* find() const;

    /// A snapshot of a table's own slots or an array's elements, in the machine's order; empty for other values.
    /// With a filter, only of those whose value it accepts.
    [[nodiscard]] std::vector<Slot> getSlots(bool (*filter)(Type) = nullptr) const;

    /// Tells tables, arrays and the like apart while they live.
    [[nodiscard]] std::uint64_t getIdentity() const { return m_payload; }

    /// A weak reference to the value; numbers, bools and null stand for themselves.
    [[nodiscard]] Object makeWeak() const;
    /// What a weak reference refers to, null once that is gone; any other value gives itself.
    [[nodiscard]] Object lock() const;

    /// The machine's shallow copy; null when the value cannot be cloned.
    [[nodiscard]] Object clone() const;
    /// A copy of a function that always runs with `environment` as `this`, which it does not keep alive. When either
    /// is of the wrong type, and for a method of a built-in type, the value itself.
    [[nodiscard]] Object bindTo(const Object& environment) const;

    /// The very same value, of the same type.
    friend bool operator==(const Object& a, const Object& b);

private:
    friend detail::Stack;

    std::uint32_t m_tag = 0;
    /// Which opening of the machine the value belongs to; 0 for none.
    std::uint32_t m_session = 0;
    std::uint64_t m_payload = 0;
};

struct Slot {
    Object key;
    Object value;
};

/// As the first parameter of a bound function: the `this` of the call. It takes no argument.
struct This : Object {};

} // namespace kro::script
