#pragma once

#include "engine/tools/CountedPointer.h"
#include "engine/tools/ReferenceCounter.h"

#include <concepts>

namespace kro::tools {

/// The last reference deletes the object, unless a ReferenceCounterEx takes a new one when it hears of the release.
struct OwnedLifetime {
    template <class T>
    static void acquireFirst(T& object)
    {
        if constexpr (std::derived_from<T, ReferenceCounterEx>)
            static_cast<ReferenceCounterEx&>(object).onFirstReference();
    }

    // Out of line: it is the rare path, and inlined it makes GCC suspect every second pointer of dangling.
    template <class T>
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
};

/// Shares the ownership of an object that carries a ReferenceCounter.
template <class T>
using TIntrusiveSmartPointer = CountedPointer<T, OwnedLifetime>;

template <class T, class... Args>
[[nodiscard]] TIntrusiveSmartPointer<T> makeIntrusive(Args&&... args)
{
    return new T(std::forward<Args>(args)...);
}

} // namespace kro::tools
