#pragma once

#include <cassert>

namespace kro::tools {

/// Makes the one living `T` reachable by its class. Its owner creates and destroys it; nothing is made on demand.
template <class T>
class Singleton {
public:
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    /// For code that can only run while the instance exists.
    [[nodiscard]] static T& instance()
    {
        assert(s_instance);
        return static_cast<T&>(*s_instance);
    }

    /// Null while there is no instance.
    [[nodiscard]] static T* find() { return static_cast<T*>(s_instance); }

protected:
    Singleton()
    {
        assert(!s_instance);
        s_instance = this;
    }

    ~Singleton() { s_instance = nullptr; }

private:
    static inline Singleton* s_instance = nullptr;
};

} // namespace kro::tools
