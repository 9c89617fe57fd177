#pragma once

// The native part of an instance lies in the instance's own block. Scripts can make instances without running the
// constructor, so it counts as present only once it has been filled, and the release hook is the mark of that.

#include "engine/script/binding/Internals.h"

namespace kro::script::detail {

struct InstanceHeader {
    const ClassRecord* record;

    [[nodiscard]] void* payload() { return this + 1; }
    [[nodiscard]] tools::WeakId handle() { return *static_cast<tools::WeakId*>(payload()); }
};

SQInteger releaseInstance(SQUserPointer block, SQInteger size);
[[noreturn]] void throwBadReceiver(StackSlot slot, const TypeInfo& wanted);

/// Null for anything but a filled instance.
[[nodiscard]] inline InstanceHeader* findInstance(StackSlot slot)
{
    if (sq_getreleasehook(slot.vm, slot.index) != releaseInstance)
        return nullptr;
    SQUserPointer block;
    sq_getinstanceup(slot.vm, slot.index, &block, nullptr);
    return static_cast<InstanceHeader*>(block);
}

/// The living object or the value of an instance of exactly that class, or a script error.
[[nodiscard]] inline Target readReceiver(StackSlot slot, const ClassRecord& record)
{
    if (InstanceHeader* instance = findInstance(slot); instance && &instance->record->type == &record.type) {
        if (!record.traits.isHandle)
            return {{}, instance->payload()};
        if (instance->handle().resolve())
            return {instance->handle()};
    }
    throwBadReceiver(slot, record.type);
}

/// Gives an empty instance of the class, or of a script's class derived from it, a copy of `source`; without one, what
/// the class's constructor makes.
void fillInstance(StackSlot slot, const ClassRecord& record, const void* source);

} // namespace kro::script::detail
