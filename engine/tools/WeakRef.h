#pragma once

// Checked handles: how scripts, and native code that calls into scripts, refer to objects they do not own.
//
// - A handle is a slot and a generation, so it can tell that its object is gone even when a pool has reused the
// address.
// - An object takes a slot when the first handle to it is made; objects that nobody refers to cost nothing.
// - Handles are made and used on the main thread, and an object that has had one is destroyed there.

#include <concepts>
#include <cstdint>

namespace kro::tools {

class Trackable;

/// The untyped form of a handle: eight plain bytes. The default refers to nothing.
struct WeakId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;

    /// Null when the object is gone.
    [[nodiscard]] Trackable* resolve() const;
    /// Starts reading what `resolve` will read, for walks that resolve many handles one after another.
    void prefetch() const;
    /// True when the handle never referred to anything, as opposed to referring to something that is gone.
    [[nodiscard]] bool isEmpty() const { return slot == 0; }

    friend bool operator==(WeakId, WeakId) = default;
};

/// The base of every object that a WeakRef can refer to. A copy is a new object with handles of its own.
class Trackable {
public:
    [[nodiscard]] WeakId getWeakId() const
    {
        if (m_slot == kNoSlot)
            takeSlot();
        return {m_slot, m_slot == kRevokedSlot ? 0 : s_slots[m_slot].generation};
    }

    /// Ends every handle to this object, also those made later. For objects that die before they are destroyed, and
    /// for destructors that run scripts.
    void revokeWeakRefs();
    [[nodiscard]] bool isRevoked() const { return m_slot == kRevokedSlot; }

    /// Rises whenever an object's handles end. While it stays, every object that had a handle is still there, so a
    /// walk over many handles made since can skip resolving them.
    [[nodiscard]] static std::uint64_t getRevocationCount() { return s_revocationCount; }

protected:
    Trackable() = default;
    Trackable(const Trackable&) {}
    Trackable& operator=(const Trackable&) { return *this; }

    ~Trackable()
    {
        if (m_slot != kNoSlot)
            revokeWeakRefs();
    }

private:
    friend WeakId;

    struct Slot {
        Trackable* object = nullptr;
        std::uint32_t generation = 0;
        std::uint32_t nextFree = 0;
    };

    // Two slots are always there and never hold an object, so resolving needs no special case.
    static constexpr std::uint32_t kNoSlot = 0;
    static constexpr std::uint32_t kRevokedSlot = 1;
    static constexpr std::uint32_t kReservedSlots = 2;

    void takeSlot() const;
    static void growSlots();

    static Slot s_reservedSlots[kReservedSlots];
    static Slot* s_slots;
    static std::uint32_t s_slotCount;
    static std::uint32_t s_firstFree;
    static std::uint64_t s_revocationCount;

    mutable std::uint32_t m_slot = kNoSlot;
};

inline Trackable* WeakId::resolve() const
{
    const Trackable::Slot& entry = Trackable::s_slots[slot];
    return entry.generation == generation ? entry.object : nullptr;
}

inline void WeakId::prefetch() const
{
    __builtin_prefetch(&Trackable::s_slots[slot]);
}

/// Refers to a Trackable without owning it. It has no `->` on purpose: call `get` and test the result.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* object) : m_id(object ? object->getWeakId() : WeakId{}) {}

    template <class U>
    WeakRef(WeakRef<U> other) requires std::convertible_to<U*, T*> : m_id(other.getId())
    {
    }

    /// Null when the object is gone.
    [[nodiscard]] T* get() const { return static_cast<T*>(m_id.resolve()); }
    [[nodiscard]] WeakId getId() const { return m_id; }
    explicit operator bool() const { return m_id.resolve() != nullptr; }
    void reset() { m_id = {}; }

    friend bool operator==(WeakRef, WeakRef) = default;

private:
    WeakId m_id;
};

} // namespace kro::tools
