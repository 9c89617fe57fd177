// Synthesises one of the game's sounds or pieces of music: `synth folder/name.extension`.
// The name picks the recording; ".wav" gives 16-bit PCM and every other extension Ogg Vorbis.

#include "tools/synth/Recordings.h"

#include <sndfile.hh>

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace synth {
namespace {

void write(const std::filesystem::path& path, const Recording& recording)
{
    // The Vorbis encoder puts each block it is given on the stack.
    constexpr std::size_t kBlockSamples = 8192;

    const Track track = recording.compose();
    const Signal samples = track.master(recording.peak);
    const int format = path.extension() == ".wav" ? SF_FORMAT_WAV | SF_FORMAT_PCM_16 : SF_FORMAT_OGG | SF_FORMAT_VORBIS;

    std::filesystem::create_directories(std::filesystem::absolute(path).parent_path());
    SndfileHandle file(path.c_str(), SFM_WRITE, format, static_cast<int>(track.getChannelCount()), kSampleRate);
    for (std::size_t at = 0; at < samples.size(); at += kBlockSamples) {
        const auto count = static_cast<sf_count_t>(std::min(kBlockSamples, samples.size() - at));
        if (file.write(&samples[at], count) != count)
            throw std::runtime_error("Cannot write " + path.string() + ": " + file.strError());
    }
}

} // namespace
} // namespace synth

int main(int argc, char** argv)
{
    try {
        if (argc != 2)
            throw std::runtime_error("Usage: synth folder/name.extension");
        const std::filesystem::path path = argv[1];

        synth::Recordings recordings = synth::getMusic();
        recordings.merge(synth::getEffects());
        const auto found = recordings.find(path.stem());
        if (found == recordings.end())
            throw std::runtime_error("There is no recording named " + path.stem().string());
        synth::write(path, found->second);
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
