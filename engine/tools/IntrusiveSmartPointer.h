#pragma once

#include "engine/tools/ReferenceCounter.h"

#include <concepts>
#include <cstddef>
#include <utility>

namespace kro::tools {

/// Shares the ownership of an object that carries a ReferenceCounter.
///
/// The pointer changes before the old object is released, so a destructor that reaches back into its owner never
/// sees the dying object.
template <class T>
class TIntrusiveSmartPointer {
public:
    TIntrusiveSmartPointer() = default;
    TIntrusiveSmartPointer(std::nullptr_t) {}
    TIntrusiveSmartPointer(T* object) : m_object(object) { acquire(); }
    TIntrusiveSmartPointer(const TIntrusiveSmartPointer& other) : m_object(other.m_object) { acquire(); }
    TIntrusiveSmartPointer(TIntrusiveSmartPointer&& other) noexcept : m_object(std::exchange(other.m_object, nullptr))
    {
    }

    template <class U>
        requires std::convertible_to<U*, T*> TIntrusiveSmartPointer(const TIntrusiveSmartPointer<U>& other)
            : m_object(other.get())
        {
            acquire();
        }

        ~TIntrusiveSmartPointer()
        {
            reset();
        }

        TIntrusiveSmartPointer& operator=(TIntrusiveSmartPointer other) noexcept
        {
            std::swap(m_object, other.m_object);
            return *this;
        }

        void reset()
        {
            T* object = std::exchange(m_object, nullptr);
            if (object && object->dropReference() == 0)
                releaseLast(object);
        }

        [[nodiscard]] T* get() const
        {
            return m_object;
        }
        T& operator*() const
        {
            return *m_object;
        }
        T* operator->() const
        {
            return m_object;
        }
        explicit operator bool() const
        {
            return m_object != nullptr;
        }

        friend bool operator==(const TIntrusiveSmartPointer&, const TIntrusiveSmartPointer&) = default;
        friend bool operator==(const TIntrusiveSmartPointer& pointer, const T* object)
        {
            return pointer.m_object == object;
        }
        friend bool operator==(const TIntrusiveSmartPointer& pointer, std::nullptr_t)
        {
            return !pointer.m_object;
        }

    private:
        void acquire()
        {
            if (!m_object)
                return;
            [[maybe_unused]] const bool isFirst = m_object->addReference() == 1;
            if constexpr (std::derived_from<T, ReferenceCounterEx>) {
                if (isFirst)
                    static_cast<ReferenceCounterEx*>(m_object)->onFirstReference();
            }
        }

        // Out of line: it is the rare path, and inlined it makes GCC suspect every second pointer of dangling.
        [[gnu::noinline]] static void releaseLast(T* object)
        {
            if constexpr (std::derived_from<T, ReferenceCounterEx>) {
                static_cast<ReferenceCounterEx*>(object)->onLastRelease();
                if (object->getReferenceCount() != 0)
                    return;
            }
            // A destructor may pin its own object for a moment, which must not delete it a second time.
            object->addReference();
            delete object;
        }

        T* m_object = nullptr;
};

template <class T, class... Args>
[[nodiscard]] TIntrusiveSmartPointer<T> makeIntrusive(Args&&... args)
{
    return new T(std::forward<Args>(args)...);
}

} // namespace kro::tools
