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

/// Null for anything but a filled instance.
[[nodiscard]] InstanceHeader* findInstance(StackSlot slot);

/// Gives an empty instance of the class, or of a script's class derived from it, a copy of `source`; without one, what
/// the class's constructor makes.
void fillInstance(StackSlot slot, const ClassRecord& record, const void* source);

} // namespace kro::script::detail
