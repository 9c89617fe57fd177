#pragma once

/// The toolkit beneath the browser, and the processes that the browser starts.
namespace kro::browser::detail {

/// Connects to the display and changes the environment for good, once per process. False without a display.
bool startToolkit();

/// Ends every process of the browser and waits for them. Should this process end first, the kernel ends them.
void endBrowserProcesses();

} // namespace kro::browser::detail
