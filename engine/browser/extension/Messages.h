#pragma once

// What the program and the module in the page's process say to each other. The module links nothing of the engine,
// so this header holds nothing but names.

namespace kro::browser::extension {

/// Program to page: one parameter, the text `[document, [command...]]`. The reply, by the same name, has one parameter
/// too: the receipt, or the empty text when no bridge took the commands.
constexpr const char* kCommandsMessage = "korvath-commands";

/// The module's folder, from the folder of the running program; the build puts it there.
constexpr const char* kModuleFolder = "../lib/korvath";
/// The module's file in that folder.
constexpr const char* kModuleName = "libkorvath-page.so";

} // namespace kro::browser::extension
