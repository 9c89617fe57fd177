/*
 * Builds sound and resource managers over a temporary folder and writes the tones they load with
 * libsndfile. A test makes a piece or sound, plays it, and calls `step` to move the clock and let
 * both managers catch up.
 */
#pragma once

#include "engine/resource/ResourceManager.h"
#include "engine/sound/MusicMixer.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/SoundSource.h"
#include "tests/io/support/TempFileSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/time/support/ManualClock.h"

#include <SFML/Audio/SoundSource.hpp>
#include <sndfile.hh>

#include <cmath>
#include <numbers>

namespace kro::sound {

/// The sound manager with all it stands on, and sine tones to play.
class AudioRig : public test::TempFileSystem {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr float kAmplitude = 0.25f;
    static constexpr int kWav = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    static constexpr int kVorbis = SF_FORMAT_OGG | SF_FORMAT_VORBIS;

    void writeTone(const std::string& name, int format, double seconds, double hertz = 440) const
    {
        // The handle closes the file when the method returns, so the tone is complete before a
        // caller loads it.
        SndfileHandle file((getDataFolder() / name).c_str(), SFM_WRITE, format, 1, kSampleRate);
        std::vector<float> samples(static_cast<std::size_t>(seconds * kSampleRate));
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = kAmplitude * std::sin(2 * std::numbers::pi * hertz * i / kSampleRate);
        file.write(samples.data(), std::ssize(samples));
    }

    tools::Handle<SoundResource> makeSound(const std::string& name, double seconds = 0.01)
    {
        writeTone(name, kWav, seconds);
        return resources.get<SoundResource>(name);
    }

    MusicMixer::Piece makePiece(const std::string& name, double hertz = 440)
    {
        writeTone(name, kVorbis, 4, hertz);
        return resources.get<StreamedSoundResource>(name);
    }

    void step(int milliseconds)
    {
        // The clock moves first so that both updates see the new time. Voices play in real time,
        // which this does not advance.
        time.step(std::chrono::milliseconds(milliseconds));
        resources.update();
        manager.update();
    }

    // Members are destroyed in reverse, so the manager goes before the resources and the log
    // outlasts both.
    test::LogCapture log;
    test::SteppedTime time;
    resource::ResourceManager resources;
    SoundManager manager;
};

} // namespace kro::sound
