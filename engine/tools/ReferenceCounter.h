#pragma once

#include <cstdint>

namespace kro::tools {

/// An intrusive reference count. It is a plain integer, so only one thread may change it.
class ReferenceCounter {
public:
    ReferenceCounter() = default;
    ReferenceCounter(const ReferenceCounter&) = delete;
    ReferenceCounter& operator=(const ReferenceCounter&) = delete;

    [[nodiscard]] std::int32_t getReferenceCount() const { return m_count; }

    /// Both return the new count and do nothing else; the smart pointers decide what it means.
    std::int32_t addReference() const { return ++m_count; }
    std::int32_t dropReference() const { return --m_count; }

protected:
    ~ReferenceCounter() = default;

private:
    mutable std::int32_t m_count = 0;
};

/// A reference count whose owner hears of the first and the last reference.
class ReferenceCounterEx : public ReferenceCounter {
public:
    virtual ~ReferenceCounterEx() = default;

    virtual void onFirstReference() {}
    /// A reference that is taken here and kept saves the object from deletion.
    virtual void onLastRelease() {}
};

} // namespace kro::tools
