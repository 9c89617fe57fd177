#include "engine/tools/WeakRef.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace kro::tools {

constinit Trackable::Slot Trackable::s_reservedSlots[kReservedSlots];
// Never freed: objects with static lifetime may give their slots back at any point of the exit.
constinit Trackable::Slot* Trackable::s_slots = s_reservedSlots;
constinit std::uint32_t Trackable::s_slotCount = kReservedSlots;
constinit std::uint32_t Trackable::s_firstFree = kNoSlot;
constinit std::uint64_t Trackable::s_revocationCount = 0;

void Trackable::revokeWeakRefs()
{
    const std::uint32_t index = std::exchange(m_slot, kRevokedSlot);
    if (index < kReservedSlots)
        return;
    ++s_revocationCount;

    Slot& slot = s_slots[index];
    slot.object = nullptr;
    // A slot that has used up its generations retires, or a very old handle would come back to life.
    if (slot.generation == std::numeric_limits<std::uint32_t>::max())
        return;
    ++slot.generation;
    slot.nextFree = std::exchange(s_firstFree, index);
}

void Trackable::takeSlot() const
{
    if (s_firstFree == kNoSlot)
        growSlots();
    m_slot = std::exchange(s_firstFree, s_slots[s_firstFree].nextFree);
    s_slots[m_slot].object = const_cast<Trackable*>(this);
}

void Trackable::growSlots()
{
    constexpr std::uint32_t kInitialSlots = 1024;
    const std::uint32_t count = std::max(kInitialSlots, s_slotCount * 2);

    Slot* slots = new Slot[count];
    std::copy_n(s_slots, s_slotCount, slots);
    for (std::uint32_t index = count - 1; index >= s_slotCount; --index)
        slots[index].nextFree = std::exchange(s_firstFree, index);

    if (s_slots != s_reservedSlots)
        delete[] s_slots;
    s_slots = slots;
    s_slotCount = count;
}

} // namespace kro::tools
