#pragma once

namespace kro::time {

/// Publishes the tables "Time" and "TimeUnit". Needs the script manager and the time manager.
void registerTimeAPI();

} // namespace kro::time
