#pragma once

#include "engine/tools/CountedPointer.h"

namespace kro::tools {

/// `T` offers `addReference` and `dropReference`, which return the new count, and the actions `onFirstReference` and
/// `onLastRelease`. The handle does not touch the object after the latter.
struct ExternalLifetime {
    template <class T>
    static void acquireFirst(T& object)
    {
        object.onFirstReference();
    }
    template <class T>
    static void releaseLast(T* object)
    {
        object->onLastRelease();
    }
};

/// A counted reference to an object that somebody else deletes, such as a resource or a sound voice.
template <class T>
using Handle = CountedPointer<T, ExternalLifetime>;

} // namespace kro::tools
