#pragma once

#include <glib-object.h>

#include <memory>
#include <string>
#include <utility>

namespace kro::browser::detail {

/// Owns one reference to a toolkit object, or a block that `Release` frees.
template <class T, auto Release = g_object_unref>
struct GlibRelease {
    void operator()(T* pointer) const { Release(pointer); }
};
template <class T, auto Release = g_object_unref>
using GlibPointer = std::unique_ptr<T, GlibRelease<T, Release>>;

/// Takes a further reference.
template <class T>
GlibPointer<T> retain(T* object)
{
    return GlibPointer<T>(static_cast<T*>(g_object_ref(object)));
}

/// Copies and frees a text that the toolkit has handed over; null gives the empty text.
inline std::string takeString(char* text)
{
    const GlibPointer<char, g_free> owned(text);
    return text ? text : "";
}

/// Connects a signal to a member function, whose parameters are those of the signal without the sender.
template <auto Method, class Receiver>
void connectSignal(void* sender, const char* signal, Receiver* receiver)
{
    const auto callback = []<class Result, class... Arguments>(Result (Receiver::*)(Arguments...)) {
        return +[](void*, Arguments... arguments, void* self) -> Result {
            return (static_cast<Receiver*>(self)->*Method)(arguments...);
        };
    }(Method);
    g_signal_connect_data(sender, signal, reinterpret_cast<GCallback>(callback), receiver, nullptr, GConnectFlags{});
}

} // namespace kro::browser::detail
