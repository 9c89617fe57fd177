#pragma once

#include "engine/platform/VideoMode.h"

#include <chrono>

namespace kro {

/// Decides how long the frame loop sleeps before a frame. With vertical sync, work that starts right after the swap
/// is done long before it can be shown; starting it late shows fresher input.
class FramePacer {
public:
    using Milliseconds = std::chrono::milliseconds;

    explicit FramePacer(std::uint32_t refreshRate);

    [[nodiscard]] Milliseconds getSleep(const VideoMode& mode, bool hasHardwareCursor, bool hasFocus) const;
    void recordWork(const VideoMode& mode, Milliseconds duration);

private:
    Milliseconds m_budget;
    Milliseconds m_averageWork{16};
    Milliseconds m_workSum{0};
    int m_workFrames = 0;
};

} // namespace kro
