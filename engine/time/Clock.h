#pragma once

#include <chrono>

namespace kro::time {

/// The one source of time, so that a test can step it by hand.
class IClock {
public:
    virtual ~IClock() = default;

    /// Never runs backwards.
    [[nodiscard]] virtual std::chrono::microseconds getElapsed() const = 0;

    [[nodiscard]] float getSeconds() const { return std::chrono::duration<float>(getElapsed()).count(); }
};

/// The time since its construction.
class SteadyClock final : public IClock {
public:
    [[nodiscard]] std::chrono::microseconds getElapsed() const override
    {
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - m_start);
    }

private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

} // namespace kro::time
