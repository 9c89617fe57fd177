#pragma once

#include "engine/io/IStream.h"
#include "engine/tools/Exception.h"

namespace kro::scene {

/// What reading a stored layer or entity throws when the stream ends early or makes no sense.
class DamagedStream : public tools::Exception {
public:
    explicit DamagedStream(const std::string& reason) : Exception("Scene", "Damaged scene data: " + reason + ".") {}
};

/// To be called before anything that was read is acted on.
inline void requireIntact(const io::IStream& stream)
{
    if (stream.hasFailed())
        throw DamagedStream("it ends too early");
}

} // namespace kro::scene
