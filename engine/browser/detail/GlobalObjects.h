#pragma once

#include "engine/browser/JSValue.h"

#include <map>

namespace kro::browser::detail {

/// The native objects that every new page is told to create. They have the ids below `kFirstPageObjectId`.
class GlobalObjects {
public:
    static constexpr RemoteId kFirstPageObjectId = 0x10000;

    static RemoteId idOfSlot(int slot) { return static_cast<RemoteId>(slot) + 1; }

    /// Adds the object when it is new.
    int slotOf(const std::string& name);
    /// False when `object` is no global object.
    bool declareMethod(RemoteId object, const std::string& name, bool hasResult);

    /// `[[name, id, [[method, hasResult]...]]...]`
    [[nodiscard]] std::string toJson() const;

private:
    struct Global {
        std::string name;
        std::map<std::string, bool> methods;
    };

    std::vector<Global> m_globals;
};

} // namespace kro::browser::detail
