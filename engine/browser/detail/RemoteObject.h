#pragma once

#include "engine/browser/JSValue.h"

namespace kro::browser::detail {

class Bridge;

/// Keeps the objects of one message alive in their page for as long as any of them is held here.
struct Lease {
    /// Stands for whichever document is shown; it is the one of the global objects.
    static constexpr int kAnyDocument = 0;

    Lease(std::weak_ptr<Bridge> owner, int documentNumber, int leaseNumber)
        : bridge(std::move(owner))
        , document(documentNumber)
        , number(leaseNumber)
    {
    }
    ~Lease();
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    std::weak_ptr<Bridge> bridge;
    int document;
    int number; ///< 0 needs no release.
};

struct RemoteObject {
    std::shared_ptr<const Lease> lease;
    int slot = 0; ///< The object's place in its lease.
    RemoteId id = 0;
    std::vector<std::string> methods;
    mutable Error lastError = Error::None;
};

} // namespace kro::browser::detail
