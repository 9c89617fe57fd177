/*
 * Turns GLib's default main context by hand, either handling what is ready within a time budget or
 * sleeping until an event or a deadline.
 */
#include "engine/browser/detail/EventLoop.h"

#include <glib.h>

namespace kro::browser::detail {

namespace {

constexpr std::chrono::milliseconds kDispatchBudget{8};

} // namespace

void dispatchPendingEvents()
{
    const auto deadline = Clock::now() + kDispatchBudget;
    // The time is checked after each iteration, so at least one runs, and a slow callback can
    // overrun the budget.
    while (g_main_context_iteration(nullptr, FALSE) && Clock::now() < deadline) {
    }
}

void awaitEvent(Clock::time_point deadline)
{
    // Adding a timeout source would wake the loop each time; shortening its sleep does not.
    static gint s_longestSleepMs = 0;
    // Rounded up: 0.4 ms left must become 1, since 0 would make the caller spin until the
    // deadline.
    const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    s_longestSleepMs = static_cast<gint>(std::clamp<std::int64_t>(remaining, 0, G_MAXINT));

    // A poll function takes no user data, hence the static variable for the limit.
    g_main_context_set_poll_func(nullptr, [](GPollFD* files, guint count, gint timeoutMs) {
        // A negative timeout means that GLib would wait forever, so the limit replaces it.
        return g_poll(files, count, timeoutMs < 0 ? s_longestSleepMs : std::min(timeoutMs, s_longestSleepMs));
    });
    g_main_context_iteration(nullptr, TRUE);
    g_main_context_set_poll_func(nullptr, nullptr);
}

} // namespace kro::browser::detail
