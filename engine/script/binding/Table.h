#pragma once

#include "engine/script/binding/Function.h"

namespace kro::script {

/// A script table, or null: then reading gives null and writing does nothing. No operation runs a metamethod.
class Table : public Object {
public:
    static constexpr Type kType = Type::Table;

    Table() = default;
    /// Null unless the object is a table.
    explicit Table(Object object) : Object(object.isTable() ? std::move(object) : Object()) {}
    [[nodiscard]] static Table create();

    explicit operator bool() const { return !isNull(); }

    /// Looks through the delegates too; null when the key is missing.
    [[nodiscard]] Object get(std::string_view key) const;
    [[nodiscard]] Function getFunction(std::string_view key) const { return {*this, get(key)}; }

    /// Only the table's own slot; nothing when the key is missing.
    [[nodiscard]] std::optional<Object> findOwn(const Object& key) const;

    /// Makes or overwrites the table's own slot.
    template <class Key, class T>
    const Table& set(const Key& key, const T& value) const
    {
        if (*this)
            setObject(Object::from(key), Object::from(value));
        return *this;
    }

    void remove(const Object& key) const;

    /// False when that would close a cycle.
    bool setDelegate(const Table& delegate) const;

private:
    void setObject(const Object& key, const Object& value) const;
};

/// A script array, or null: then it has no elements and writing does nothing.
class Array : public Object {
public:
    static constexpr Type kType = Type::Array;

    Array() = default;
    /// Null unless the object is an array.
    explicit Array(Object object) : Object(object.isArray() ? std::move(object) : Object()) {}
    /// All elements are null.
    [[nodiscard]] static Array create(std::size_t size = 0);

    explicit operator bool() const { return !isNull(); }

    [[nodiscard]] std::size_t size() const;
    void resize(std::size_t size) const;

    /// Null beyond the end.
    [[nodiscard]] Object get(std::size_t index) const;
    /// A snapshot, which scripts cannot change under a loop.
    [[nodiscard]] std::vector<Object> getElements() const;

    /// Does nothing beyond the end.
    template <class T>
    void set(std::size_t index, const T& value) const
    {
        if (*this)
            setObject(index, Object::from(value));
    }

    template <class T>
    void append(const T& value) const
    {
        if (*this)
            appendObject(Object::from(value));
    }

private:
    void setObject(std::size_t index, const Object& value) const;
    void appendObject(const Object& value) const;
};

} // namespace kro::script
