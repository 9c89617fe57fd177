#pragma once

#include "engine/tools/WeakRef.h"

namespace kro::script {

/// Makes a plain record Trackable, so that scripts can change it in place instead of owning a copy.
template <class Record>
struct Tracked : Record, tools::Trackable {
    Tracked() = default;
    explicit Tracked(const Record& record) : Record(record) {}

    Tracked& operator=(const Record& record)
    {
        Record::operator=(record);
        return *this;
    }
};

} // namespace kro::script
