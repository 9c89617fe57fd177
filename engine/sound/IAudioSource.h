#pragma once

#include <memory>

namespace sf {
class SoundSource;
}

namespace kro::sound {

namespace fx {
class ISoundEffect;
}

/// Something that plays. Its settings last from one playback to the next and apply at once to the current one.
class IAudioSource {
public:
    IAudioSource(const IAudioSource&) = delete;
    IAudioSource& operator=(const IAudioSource&) = delete;
    virtual ~IAudioSource();

    /// Starts, or resumes what is paused.
    virtual void play() = 0;
    virtual void stop() = 0;
    [[nodiscard]] bool isPlaying() const;

    /// `resume` only undoes a `pause` that found the source playing.
    void pause();
    void resume();
    /// A pause that only `play` ends.
    void hold();

    /// Starts the effect in place of the current one. It lasts at most as long as the voice or stream it began on;
    /// without one it is dropped.
    void attachEffect(std::unique_ptr<fx::ISoundEffect> effect);

    [[nodiscard]] int getCategory() const { return m_settings.category; }
    [[nodiscard]] float getVolume() const { return m_settings.volume; }
    [[nodiscard]] float getPitch() const { return m_settings.pitch; }
    [[nodiscard]] bool getLoop() const { return m_settings.loops; }

    /// Below SoundManager::kCategoryCount.
    void setCategory(int category);
    /// A factor from 0 to 1.
    void setVolume(float volume);
    void setPitch(float pitch);
    void setLoop(bool loops);
    void setRelativeToListener(bool isRelative);
    void setPosition(float x, float y, float z);
    void setMinDistance(float distance);
    void setAttenuation(float attenuation);

    /// True when the manager deletes the source once it has ended.
    [[nodiscard]] virtual bool isAutoRelease() const { return false; }
    /// The audio library's playing object; null while the source has no voice or stream.
    [[nodiscard]] virtual sf::SoundSource* getImpl() const = 0;

protected:
    IAudioSource();

    void takeSettings(const IAudioSource& other);
    void applySettings();
    /// For when the voice or stream goes: forgets its pause and its effect.
    void forgetPlayback();

private:
    friend class SoundManager;

    struct Settings {
        int category = 0;
        float volume = 1;
        float pitch = 1;
        bool loops = false;
        bool isRelative = false;
        float x = 0;
        float y = 0;
        float z = 0;
        float minDistance = 1;
        float attenuation = 1;
    };

    /// Hands on the settings that sounds and music treat differently. Only called while there is a playing object.
    virtual void applyPitchAndLoop() = 0;
    /// Once per frame; false asks the manager to delete the source.
    virtual bool update() { return true; }
    void updateEffect();
    /// Sets one setting and hands them all on.
    void change(auto Settings::*setting, auto value);

    Settings m_settings;
    std::unique_ptr<fx::ISoundEffect> m_effect;
    bool m_isPaused = false;
};

} // namespace kro::sound
