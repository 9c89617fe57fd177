/*
 * Lets the audio library decode files through libsndfile. The factory shows a stream to check,
 * which looks only at the header; open then makes the handle that seek and read work on. The
 * decoder fetches its bytes through the callbacks in s_streamAccess, which lead back to the
 * library's stream. Samples arrive as floats and leave as 16-bit integers.
 */
#include "engine/sound/impl/SndFileReader.h"

#include <SFML/Audio/SoundFileFactory.hpp>
#include <SFML/Audio/SoundFileReader.hpp>
#include <SFML/System/InputStream.hpp>
#include <sndfile.hh>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

namespace kro::sound::impl {
namespace {

// A file starts with four bytes each for the container, its length and the format.
constexpr std::size_t kFieldSize = 4;
// The dots fill the length, which check does not compare, so this text passes as the start of a
// file.
constexpr std::string_view kAiffStart = "FORM....AIFF";

sf::InputStream& asStream(void* user)
{
    return *static_cast<sf::InputStream*>(user);
}

SF_VIRTUAL_IO s_streamAccess{
    .get_filelen = [](void* user) -> sf_count_t { return asStream(user).getSize(); },
    .seek = [](sf_count_t offset, int whence, void* user) -> sf_count_t {
        sf::InputStream& stream = asStream(user);
        // The stream takes only absolute positions: an offset of -4 from the end of 100 bytes
        // becomes 96.
        return stream.seek(offset + (whence == SEEK_CUR ? stream.tell() : whence == SEEK_END ? stream.getSize() : 0));
    },
    .read = [](void* data, sf_count_t size, void* user) -> sf_count_t {
        // The stream reports a failure as -1; the decoder is told of 0 bytes instead, as at the
        // end.
        return std::max<sf_count_t>(asStream(user).read(data, size), 0);
    },
    .tell = [](void* user) -> sf_count_t { return asStream(user).tell(); },
};

sf::Int16 toInt16(float sample)
{
    constexpr float kScale = 32768;
    // 1.0 scales to 32768, one more than fits, and is held at 32767; NaN comes out as -32768.
    return static_cast<sf::Int16>(std::fmin(std::fmax(sample * kScale, -kScale), kScale - 1));
}

class SndFileReader final : public sf::SoundFileReader {
public:
    static bool check(sf::InputStream& stream)
    {
        std::array<char, kAiffStart.size()> start{};
        if (stream.read(start.data(), start.size()) != std::ssize(start))
            return false;
        const std::string_view container(start.data(), kFieldSize);
        const std::string_view format(&start[2 * kFieldSize], kFieldSize);
        return container == "FORM" ? format == "AIFF" || format == "AIFC" : container == "RIFF" && format == "WAVE";
    }

    bool open(sf::InputStream& stream, Info& info) override
    {
        // The handle keeps the stream's address for later reads, so the stream must outlive it.
        m_file = SndfileHandle(s_streamAccess, &stream);
        if (!m_file || m_file.error() != SF_ERR_NO_ERROR)
            return false;
        info.channelCount = static_cast<unsigned>(m_file.channels());
        info.sampleRate = static_cast<unsigned>(m_file.samplerate());
        info.sampleCount = static_cast<sf::Uint64>(m_file.frames()) * info.channelCount;
        return true;
    }

    void seek(sf::Uint64 sampleOffset) override
    {
        // The library counts samples over all channels, the decoder counts frames: sample 2000 in
        // stereo is frame 1000.
        m_file.seek(static_cast<sf_count_t>(sampleOffset) / m_file.channels(), SEEK_SET);
    }

    // By way of floats: asked for integers, the decoder does not scale a file that stores floats.
    sf::Uint64 read(sf::Int16* samples, sf::Uint64 maxCount) override
    {
        m_decoded.resize(maxCount);
        const sf_count_t count = m_file.read(m_decoded.data(), std::ssize(m_decoded));
        std::transform(m_decoded.begin(), m_decoded.begin() + count, samples, toInt16);
        return static_cast<sf::Uint64>(count);
    }

private:
    SndfileHandle m_file;
    std::vector<float> m_decoded;
};

} // namespace

void registerSndFileReader()
{
    // Comes before the library's own readers in the list, so it is asked first, for WAV too.
    sf::SoundFileFactory::registerReader<SndFileReader>();
    // The library adds its own readers at the first request, without a lock; so make that request now.
    delete sf::SoundFileFactory::createReaderFromMemory(kAiffStart.data(), kAiffStart.size());
}

} // namespace kro::sound::impl
