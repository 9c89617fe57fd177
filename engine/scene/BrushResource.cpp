#include "engine/scene/BrushResource.h"

#include "engine/io/FileManager.h"
#include "engine/resource/ResourceManager.h"
#include "engine/scene/BrushSheet.h"
#include "engine/scene/SceneManager.h"
#include "engine/tools/CriticalError.h"
#include "engine/tools/Log.h"

namespace kro::scene {
namespace {

BrushSheet readSheet(const std::string& path)
{
    const io::FilePointer file = io::FileManager::instance().openFile(io::OpenMode::Read, path);
    if (!file)
        raiseCriticalError(tools::concat("Unable to open file \"", path, "\"."));
    try {
        return BrushSheet::read(*file, path);
    } catch (const tools::Exception& failure) {
        raiseCriticalError(failure.getMessage());
    }
}

/// Sheets that name the same image share its texture, and the last of them decides how it is loaded.
render::TextureResource* applySheetSettings(const BrushSheet& sheet)
{
    auto* texture = dynamic_cast<render::TextureResource*>(
        resource::ResourceManager::instance().getResource(sheet.texturePath, resource::LoadMode::NoLoad));
    if (texture) {
        texture->setTextureFlags(sheet.settings.textureFlags);
        texture->setMaxMipLevel(sheet.settings.maxMipLevel);
    }
    return texture;
}

void registerBrushes(BrushSheet& sheet)
{
    // A sheet that was asked for in the background can arrive after the scene manager has gone.
    SceneManager* scenes = SceneManager::find();
    if (!scenes || sheet.brushes.empty())
        return;
    render::TextureResource* texture = applySheetSettings(sheet);
    for (BrushRecord& record : sheet.brushes)
        scenes->addBrush(std::make_unique<Brush>(std::move(record), texture));
}

} // namespace

resource::ResourceState BrushResource::load()
{
    BrushSheet sheet = readSheet(getName());
    // There the registry needs no lock, even when sheets load in the background.
    runOnMainThread([&sheet] { registerBrushes(sheet); });
    tools::logDebug("Scene", "Finished adding all brushes from file: ", getName());
    return resource::ResourceState::Loaded;
}

} // namespace kro::scene
