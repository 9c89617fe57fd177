#pragma once

#include "engine/browser/JSValue.h"

#include <deque>

namespace kro::browser::detail {

struct RemoteObject;

/// What a page has yet to do for the program, in order. A command stays here until the page is known to have it, and
/// carries a serial number by which the page tells those it has had before.
class CommandQueue {
public:
    /// Returns the command's serial number: `[serial, lease, slot, method, arguments, wantsResult]`.
    int addCall(const RemoteObject& object, std::string_view method, const JSArray& arguments, bool wantsResult);
    /// `[serial, lease]`
    void addRelease(int lease);

    [[nodiscard]] bool hasUnsent() const { return m_lastSent < m_lastSerial; }
    [[nodiscard]] int getLastSerial() const { return m_lastSerial; }
    [[nodiscard]] std::size_t getSizeInBytes() const { return m_bytes; }

    /// The commands not sent before, as a JSON array.
    [[nodiscard]] std::string takeUnsent();
    /// All commands as a JSON array, for a way by which they are sure to arrive.
    [[nodiscard]] std::string takeAll();
    /// Forgets the commands up to this one.
    void acknowledge(int serial);

private:
    void add(std::string command);
    std::string joinLast(std::ptrdiff_t count) const;

    std::deque<std::string> m_commands; ///< The last one has the number `m_lastSerial`.
    std::size_t m_bytes = 0;
    int m_lastSerial = 0;
    int m_lastSent = 0;
};

} // namespace kro::browser::detail
