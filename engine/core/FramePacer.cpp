#include "engine/core/FramePacer.h"

namespace kro {
namespace {

using namespace std::chrono_literals;

constexpr auto kUnfocusedSleep = 8ms;
constexpr int kFramesPerAverage = 16;

} // namespace

FramePacer::FramePacer(std::uint32_t refreshRate)
    : m_budget(1000ms / (refreshRate > 0 ? refreshRate : VideoMode::kDefaultRefreshRate))
{
}

FramePacer::Milliseconds FramePacer::getSleep(const VideoMode& mode, bool hasHardwareCursor, bool hasFocus) const
{
    if (mode.vsync && mode.fullscreen && hasHardwareCursor && m_averageWork < m_budget)
        return m_budget - m_averageWork;
    return hasFocus ? 0ms : kUnfocusedSleep;
}

void FramePacer::recordWork(const VideoMode& mode, Milliseconds duration)
{
    if (!mode.vsync)
        return;
    m_workSum += duration;
    if (++m_workFrames == kFramesPerAverage) {
        m_averageWork = m_workSum / kFramesPerAverage;
        m_workSum = 0ms;
        m_workFrames = 0;
    }
}

} // namespace kro
