/*
 * Takes a snapshot of the process's resident memory, open file descriptors and OpenGL objects, and
 * puts it into words. Nothing is kept between calls, so a caller finds growth by comparing two
 * snapshots. It relies on Linux's /proc and on a current OpenGL context in the calling thread.
 */
#include "bench/soak/Holdings.h"

#include <epoxy/gl.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace soak {
namespace {

/// The driver hands out small names, lowest first, so a leak shows up below this bound long before it is reached.
constexpr GLuint kHighestNameProbed = 1U << 16U;

std::int64_t readResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string field;
    // Reads word by word, so the number is the word after the label: "VmRSS: 51200 kB" gives
    // 51200. Without that label the result is -1.
    while (status >> field) {
        if (field == "VmRSS:") {
            std::int64_t kib = 0;
            status >> kib;
            return kib;
        }
    }
    return -1;
}

std::int64_t countOpenFiles()
{
    std::int64_t count = 0;
    // The iterator's own descriptor is counted too; as that happens in each snapshot, differences
    // are unaffected.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

std::int64_t countGlObjects()
{
    std::int64_t count = 0;
    for (GLuint name = 1; name <= kHighestNameProbed; ++name) {
        // Each kind of object has its own names, apart from shaders and programs, which share
        // theirs, so one number can count several times: a texture 5 and a buffer 5 add 2. Names
        // that were generated but never bound do not count as textures or buffers yet.
        count += glIsTexture(name) + glIsBuffer(name) + glIsFramebuffer(name) + glIsRenderbuffer(name) +
                 glIsShader(name) + glIsProgram(name);
    }
    return count;
}

} // namespace

Holdings measureHoldings()
{
    return {readResidentKiB(), countOpenFiles(), countGlObjects()};
}

std::string describe(const Holdings& holdings)
{
    std::ostringstream text;
    // Whole mebibytes, rounded down: 2047 KiB reads as 1 MiB, so small growth does not show in the
    // text.
    text << holdings.residentKiB / 1024 << " MiB resident, " << holdings.openFiles << " open files, "
         << holdings.glObjects << " OpenGL objects";
    return text.str();
}

} // namespace soak
