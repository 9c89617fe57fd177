/*
 * Finds sound files by name and plays them: music through a mixer, effects on sources of their
 * own, the atmosphere on a single looping source. Names from scripts pass through fetch, which
 * turns a bad one into a script error, while fadeInMusic asks the resource manager directly. The
 * constructor sets up the atmosphere and the volumes before it publishes the script tables.
 */
#include "game/state/SoundBridge.h"

#include "engine/io/FileManager.h"
#include "engine/resource/ResourceManager.h"
#include "engine/script/ScriptException.h"
#include "engine/tools/Vector.h"
#include "game/settings/Volume.h"

namespace game {

using namespace kro;

namespace {

struct Category {
    int index;
    float defaultVolume;
};

constexpr Category kMusic{sound::MusicMixer::kCategory, 0.6F};
constexpr Category kEffects{1, 1};
constexpr Category kAtmosphere{2, 0.5F};

// Scales the volume that scripts give: 1 reaches the source as 0.18, and 0.5 as 0.09.
constexpr float kAtmosphereGain = 0.18F;
/// In world units: nearer than this, a placed sound is at its loudest.
constexpr float kMinDistance = 256;
constexpr float kAttenuation = 0.5F;

/// The resource manager would end the game over what is only a script's slip.
template <class Resource>
tools::Handle<Resource> fetch(std::string_view name)
{
    const io::FileManager& files = io::FileManager::instance();
    resource::ResourceManager& resources = resource::ResourceManager::instance();
    if (!files.exists(name) || files.isFolder(name) || !resources.hasFactoryFor(name))
        script::throwError("there is no sound file \"", name, "\"");
    // Asks for the resource with NoLoad just to learn its type. One of another type gives null,
    // which callers must expect.
    if (!dynamic_cast<Resource*>(resources.getResource(name, resource::LoadMode::NoLoad)))
        return nullptr;
    return resources.get<Resource>(name);
}

} // namespace

sound::MusicMixer::Piece SoundBridge::fetchMusic(std::string_view name)
{
    return fetch<sound::StreamedSoundResource>(name);
}

void SoundBridge::playSound(std::string_view name, float volume, vec2f position)
{
    tools::Handle<sound::SoundResource> samples = fetch<sound::SoundResource>(name);
    if (!samples)
        return;
    // Each call gets a source of its own, so a sound can overlap itself.
    sound::SoundSource& source = sound::SoundSource::createAutoRelease();
    source.setSound(std::move(samples));
    source.setCategory(kEffects.index);
    source.setVolume(volume);
    source.setMinDistance(kMinDistance);
    source.setAttenuation(kAttenuation);
    // The position (0, 0) is the marker itself, so a sound given exactly that position plays at
    // the listener too.
    source.setRelativeToListener(position == kUnplaced);
    source.setPosition(position.x, position.y, 0);
    source.play();
}

SoundBridge::SoundBridge()
{
    m_atmosphere.setCategory(kAtmosphere.index);
    m_atmosphere.setLoop(true);
    m_atmosphere.setRelativeToListener(true);
    for (const Category& category : {kMusic, kEffects, kAtmosphere})
        settings::setSoundVolume(category.index, category.defaultVolume);

    registerMusicAPI();
    registerSoundAPI();
}

void SoundBridge::fadeInMusic(std::string_view name, std::int32_t milliseconds)
{
    m_mixer.fadeIn(resource::ResourceManager::instance().get<sound::StreamedSoundResource>(name), milliseconds);
}

void SoundBridge::playAtmosphere(std::string_view name, float volume)
{
    // There is one source, so a new atmosphere takes the place of the former.
    m_atmosphere.setSound(fetch<sound::SoundResource>(name));
    m_atmosphere.setVolume(volume * kAtmosphereGain);
    m_atmosphere.play();
}

} // namespace game
