#pragma once

#include <concepts>
#include <cstddef>
#include <utility>

namespace kro::tools {

/// A counted reference to an object that somebody else deletes, such as a resource or a sound voice.
///
/// `T` offers `addReference` and `dropReference`, which return the new count, and the actions `onFirstReference` and
/// `onLastRelease`. The handle does not touch the object after the latter.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : m_object(object) { acquire(); }
    Handle(const Handle& other) : m_object(other.m_object) { acquire(); }
    Handle(Handle&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}

    template <class U>
        requires std::convertible_to<U*, T*> Handle(const Handle<U>& other) : m_object(other.get())
        {
            acquire();
        }

        ~Handle()
        {
            reset();
        }

        Handle& operator=(Handle other) noexcept
        {
            std::swap(m_object, other.m_object);
            return *this;
        }

        void reset()
        {
            T* object = std::exchange(m_object, nullptr);
            if (object && object->dropReference() == 0)
                object->onLastRelease();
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

        friend bool operator==(const Handle&, const Handle&) = default;

    private:
        void acquire()
        {
            if (m_object && m_object->addReference() == 1)
                m_object->onFirstReference();
        }

        T* m_object = nullptr;
};

} // namespace kro::tools
