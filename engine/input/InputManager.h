#pragma once

// Queues the window's input and offers it to listeners once per frame.
//
// - Listeners are asked in the order they were added, until one returns true. Moves reach all of them.
// - A frame's key events come before its pointer events.
// - A listener may add and remove listeners and push events; what it pushes for keys waits for the next frame.
// - Main thread only.

#include "engine/input/Key.h"
#include "engine/input/Pointer.h"
#include "engine/tools/Singleton.h"
#include "engine/tools/Vector.h"

#include <deque>
#include <functional>
#include <list>

namespace kro::input {

class InputManager final : public tools::Singleton<InputManager> {
public:
    using KeyListener = std::function<bool(const Key::Event&)>;
    using PointerListener = std::function<bool(const Pointer::Event&)>;

    /// `owner` only names the listener for `removeListener`.
    void addKeyListener(const void* owner, KeyListener listener);
    void addPointerListener(const void* owner, PointerListener listener);
    /// Removes all of the owner's listeners, of both kinds.
    void removeListener(const void* owner);

    void pushKeyEvent(const Key::Event& event);
    void pushPointerEvent(const Pointer::Event& event);
    void dispatch();

    /// Where the last queued pointer event was, in window pixels.
    [[nodiscard]] vec2i getPointerPosition() const { return m_pointerPosition; }

    /// While on, a held key is offered once per frame in place of the system's repeats, and a key that goes down and
    /// up within one frame is offered as its release only. Typing needs it off.
    void setCoalescing(bool on) { m_isCoalescing = on; }
    [[nodiscard]] bool isCoalescing() const { return m_isCoalescing; }

private:
    template <class Callback>
    struct Listener {
        const void* owner;
        Callback callback;
        /// It may be running, so it is only erased between dispatches.
        bool isRemoved = false;
    };

    struct QueuedKey {
        Key::Event event;
        std::uint64_t serial;
    };

    void dispatchKeys();
    [[nodiscard]] bool staysQueued(const QueuedKey& queued) const;
    void dispatchPointers();
    void eraseRemovedListeners();

    std::list<Listener<KeyListener>> m_keyListeners;
    std::list<Listener<PointerListener>> m_pointerListeners;
    std::deque<QueuedKey> m_keys;
    std::deque<Pointer::Event> m_pointers;
    std::uint64_t m_nextSerial = 0;
    vec2i m_pointerPosition{0, 0};
    bool m_isCoalescing = true;
};

} // namespace kro::input
