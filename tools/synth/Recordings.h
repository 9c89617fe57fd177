#pragma once

#include "tools/synth/Signal.h"

#include <map>
#include <string>

namespace synth {

struct Recording {
    Track (*compose)();
    double peak;
};

/// By file name without its extension.
using Recordings = std::map<std::string, Recording>;

[[nodiscard]] Recordings getMusic();
[[nodiscard]] Recordings getEffects();

} // namespace synth
