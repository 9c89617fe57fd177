#pragma once

#include <string_view>

namespace kro::log {

/// The page that is opened after a crash, relative to the folder that holds it.
constexpr std::string_view kLogViewerPath = "logviewer/log_viewer.html";

/// Copies the viewer and the style sheet of the HTML log from the data into the writable folder. A page opened from
/// disk cannot be told where the logs are; it has to lie beside them.
void installLogViewer();

} // namespace kro::log
