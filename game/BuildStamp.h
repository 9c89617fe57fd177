#pragma once

namespace game {

struct BuildStamp {
    const char* versionNumber;
    const char* date;
    const char* revision;
};

/// Defined in a source that BuildStamp.cmake writes.
extern const BuildStamp kBuildStamp;

} // namespace game
