#pragma once

// Audio control.
//
// - Every source is in the manager's list from its construction to its destruction, and none outlives the manager.
// - One volume rule holds everywhere: category volume x master volume x the source's own volume.
// - Without an audio device there are no voices and no streams: everything can be called, and nothing plays.
// - Main thread only. The audio library mixes and streams on threads of its own.

#include "engine/tools/Handle.h"
#include "engine/tools/Singleton.h"

#include <array>
#include <memory>
#include <vector>

namespace kro::sound {

class IAudioSource;

namespace impl {
class SourceInterface;
}

class SoundManager final : public tools::Singleton<SoundManager> {
public:
    static constexpr int kCategoryCount = 32;
    static constexpr int kVoiceCount = 32;
    /// The audio library's volumes, and so the master volume, run from 0 to this.
    static constexpr float kFullVolume = 100;

    /// Also enters the sound and music types into the resource manager.
    SoundManager();
    ~SoundManager();

    /// Once per frame: advances the effects, takes back the voices that have ended and deletes the auto-release
    /// sources that hold none.
    void update();

    /// For the time in which the window has no focus: `resumeAll` only resumes what `pauseAll` paused.
    void pauseAll();
    void resumeAll();

    // The setters only store; `updateVolumes` brings what is playing up to date.
    [[nodiscard]] float getMasterVolume() const;
    void setMasterVolume(float volume);
    [[nodiscard]] float getMasterPitch() const { return m_masterPitch; }
    void setMasterPitch(float pitch) { m_masterPitch = pitch; }
    /// A factor, for a category below kCategoryCount.
    [[nodiscard]] float getCategoryVolume(int category) const { return m_categoryVolumes.at(category); }
    void setCategoryVolume(int category, float volume) { m_categoryVolumes.at(category) = volume; }
    void updateVolumes();

    /// The volume rule, on the audio library's scale.
    [[nodiscard]] float getMixedVolume(int category, float volume) const;

    /// Where placed sounds are heard from.
    void setListenerPosition(float x, float y, float z);

    [[nodiscard]] bool hasDevice() const { return !m_voices.empty(); }

    /// Empty when all voices are in use.
    [[nodiscard]] tools::Handle<impl::SourceInterface> acquireVoice();
    /// What a voice's last handle does.
    void releaseVoice(impl::SourceInterface& voice);

private:
    friend IAudioSource;

    void createVoices();

    std::vector<IAudioSource*> m_sources;
    std::vector<std::unique_ptr<impl::SourceInterface>> m_voices;
    std::vector<impl::SourceInterface*> m_freeVoices;
    std::array<float, kCategoryCount> m_categoryVolumes{};
    float m_masterPitch = 1;
};

} // namespace kro::sound
