#include "engine/input/InputManager.h"

#include <algorithm>

namespace kro::input {
namespace {

enum class Reach { UntilConsumed, Everyone };

/// Takes a copy of the event: listeners may change the queues, and handles to it must end here.
template <class Listeners, class Event>
void offer(const Listeners& listeners, const Event event, Reach reach)
{
    auto listener = listeners.begin();
    for (std::size_t left = listeners.size(); left > 0; --left, ++listener) {
        if (!listener->isRemoved && listener->callback(event) && reach == Reach::UntilConsumed)
            return;
    }
}

} // namespace

void InputManager::addKeyListener(const void* owner, KeyListener listener)
{
    m_keyListeners.push_back({owner, std::move(listener)});
}

void InputManager::addPointerListener(const void* owner, PointerListener listener)
{
    m_pointerListeners.push_back({owner, std::move(listener)});
}

void InputManager::removeListener(const void* owner)
{
    for (auto& listener : m_keyListeners)
        listener.isRemoved |= listener.owner == owner;
    for (auto& listener : m_pointerListeners)
        listener.isRemoved |= listener.owner == owner;
}

void InputManager::pushKeyEvent(const Key::Event& event)
{
    if (event.key == Key::Code::Undefined)
        return;

    if (m_isCoalescing) {
        const auto isHeld = [&event](const QueuedKey& queued) {
            return queued.event.key == event.key && queued.event.state == Key::State::Down;
        };
        if (event.state == Key::State::Up)
            std::erase_if(m_keys, isHeld);
        else if (std::ranges::any_of(m_keys, isHeld))
            return;
    }
    m_keys.push_back({event, m_nextSerial++});
}

void InputManager::pushPointerEvent(const Pointer::Event& event)
{
    if (event.button == Pointer::Button::None)
        return;
    m_pointers.push_back(event);
    m_pointerPosition = {event.x, event.y};
}

void InputManager::dispatch()
{
    eraseRemovedListeners();
    dispatchKeys();
    dispatchPointers();
}

void InputManager::dispatchKeys()
{
    // A listener that changes the video mode releases the held keys, so the walk goes by serial, not by position.
    const auto firstFrom = [this](std::uint64_t serial) {
        return std::ranges::lower_bound(m_keys, serial, {}, &QueuedKey::serial);
    };
    const std::uint64_t end = m_nextSerial;
    for (auto next = m_keys.begin(); next != m_keys.end() && next->serial < end;) {
        const std::uint64_t serial = next->serial;
        offer(m_keyListeners, next->event, Reach::UntilConsumed);

        next = firstFrom(serial);
        if (next != m_keys.end() && next->serial == serial)
            next = staysQueued(*next) ? std::next(next) : m_keys.erase(next);
    }
}

bool InputManager::staysQueued(const QueuedKey& queued) const
{
    const Key::Event& event = queued.event;
    // While coalescing was off, the key's release or repeat may have been queued behind it.
    const auto supersedes = [&](const QueuedKey& other) {
        return other.serial > queued.serial && other.event.key == event.key;
    };
    return m_isCoalescing && event.fire == Key::Fire::Repeated && event.state == Key::State::Down &&
           std::ranges::none_of(m_keys, supersedes);
}

void InputManager::dispatchPointers()
{
    while (!m_pointers.empty()) {
        const Pointer::Event event = m_pointers.front();
        m_pointers.pop_front();
        offer(m_pointerListeners, event, event.state == Pointer::State::Moved ? Reach::Everyone : Reach::UntilConsumed);
    }
}

void InputManager::eraseRemovedListeners()
{
    const auto isRemoved = [](const auto& listener) { return listener.isRemoved; };
    m_keyListeners.remove_if(isRemoved);
    m_pointerListeners.remove_if(isRemoved);
}

} // namespace kro::input
