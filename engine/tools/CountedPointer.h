#pragma once

#include <concepts>
#include <cstddef>
#include <utility>

namespace kro::tools {

/// Holds one reference of an object's own count. `Lifetime` says what the first reference and the last release mean:
/// `Lifetime::acquireFirst(T&)` and `Lifetime::releaseLast(T*)`. Handle and TIntrusiveSmartPointer are its two kinds.
///
/// The pointer changes before the old object is released, so a release that reaches back into the owner never sees
/// the dying object.
template <class T, class Lifetime>
class CountedPointer {
public:
    CountedPointer() = default;
    CountedPointer(std::nullptr_t) {}
    CountedPointer(T* object) : m_object(object) { acquire(); }
    CountedPointer(const CountedPointer& other) : m_object(other.m_object) { acquire(); }
    CountedPointer(CountedPointer&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}

    template <class U>
    CountedPointer(const CountedPointer<U, Lifetime>& other) requires std::convertible_to<U*, T*>
        : m_object(other.get())
    {
        acquire();
    }

    ~CountedPointer() { reset(); }

    CountedPointer& operator=(CountedPointer other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }

    void reset()
    {
        T* object = std::exchange(m_object, nullptr);
        if (object && object->dropReference() == 0)
            Lifetime::releaseLast(object);
    }

    [[nodiscard]] T* get() const { return m_object; }
    T& operator*() const { return *m_object; }
    T* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    friend bool operator==(const CountedPointer&, const CountedPointer&) = default;
    friend bool operator==(const CountedPointer& pointer, const T* object) { return pointer.m_object == object; }
    friend bool operator==(const CountedPointer& pointer, std::nullptr_t) { return !pointer.m_object; }

private:
    void acquire()
    {
        if (m_object && m_object->addReference() == 1)
            Lifetime::acquireFirst(*m_object);
    }

    T* m_object = nullptr;
};

} // namespace kro::tools
