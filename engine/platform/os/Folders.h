#pragma once

#include "engine/io/Folders.h"

namespace kro::platform::os {

/// The folders of this installation and this user. Creates the writable one; a user without a home folder gets the
/// install folder in its place.
[[nodiscard]] io::Folders findFolders();

} // namespace kro::platform::os
