/*
 * Keeps the running program's scenes and brushes, and makes layers and entities from numeric class
 * keys. Construction fills the two factory tables and hands the standard render contexts to the
 * renderer, so the resource and render managers must be usable by then. Each frame's update and
 * drawing walk the same scene list, which scripts may change under way. Brush files go to the
 * resource manager by path, while finished brushes are stored by id and found again through the
 * hash of their name.
 */
#include "engine/scene/SceneManager.h"

#include "engine/io/FileManager.h"
#include "engine/io/Path.h"
#include "engine/render/RenderManager.h"
#include "engine/render/RenderTarget.h"
#include "engine/resource/ResourceManager.h"
#include "engine/scene/BrushResource.h"
#include "engine/scene/Scene.h"
#include "engine/scene/entity/Lines.h"
#include "engine/scene/entity/Plane.h"
#include "engine/scene/layer/HexOverlayTileLayer.h"
#include "engine/scene/layer/HexTileLayer.h"
#include "engine/scene/layer/QuadTreeEntityLayer.h"
#include "engine/scene/layer/TileEntityLayer.h"
#include "engine/tools/CriticalError.h"
#include "engine/tools/Log.h"

#include <algorithm>

namespace kro::scene {
namespace {

constexpr float kDepthScale = 10000;

// Every instantiation has the same signature, so one table can hold them all. The layer is told
// its scene but not added to that scene's list here.
template <class Layer>
tools::TIntrusiveSmartPointer<layer::ILayer> makeLayer(Scene& scene)
{
    return tools::makeIntrusive<Layer>(&scene);
}

template <class Entity>
entity::EntityPtr makeEntity()
{
    return tools::makeIntrusive<Entity>();
}

// Returns a copy of the factory. The error call must not come back, since the end iterator cannot
// be dereferenced.
template <class Factory>
Factory getFactory(const std::map<std::uint64_t, Factory>& factories, std::uint64_t classKey)
{
    const auto entry = factories.find(classKey);
    if (entry == factories.end())
        raiseCriticalError(SceneManager::describeUnknownClass(classKey));
    return entry->second;
}

/// By index and with a reference of its own: scripts run meanwhile.
template <class Visit>
void forEachScene(const SceneManager::SceneList& scenes, Visit visit)
{
    // The size is read anew each time round: with two scenes, one that joins during index 1 is
    // visited at index 2. An iterator would dangle once the list reallocates.
    for (std::size_t index = 0; index < scenes.size(); ++index) { // NOLINT(modernize-loop-convert): scenes may join
        // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): keeps a scene that a script removes alive
        const tools::TOwnedPointer<Scene> scene = scenes[index];
        visit(*scene);
    }
}

} // namespace

SceneManager::SceneManager()
{
    resource::ResourceManager::instance().registerType<BrushResource>("brush");
    registerStandardFactories();
    buildStandardContexts();
}

SceneManager::~SceneManager() = default;

void SceneManager::registerStandardFactories()
{
    using namespace layer;
    registerLayerFactory(QuadTreeEntityLayer::kClassKey, makeLayer<QuadTreeEntityLayer>);
    registerLayerFactory(TileEntityLayer::kClassKey, makeLayer<TileEntityLayer>);
    registerLayerFactory(HexTileLayer::kClassKey, makeLayer<HexTileLayer>);
    registerLayerFactory(HexOverlayTileLayer::kClassKey, makeLayer<HexOverlayTileLayer>);
    registerEntityFactory(entity::Lines::kClassKey, makeEntity<entity::Lines>);
    registerEntityFactory(entity::Plane::kClassKey, makeEntity<entity::Plane>);
}

void SceneManager::buildStandardContexts()
{
    render::RenderManager& renderer = render::RenderManager::instance();
    const auto add = [&renderer](const char* name, const char* vertexPath, const char* fragmentPath) {
        // Handed back after it was added, so that the lines below can still set what differs from
        // the common form.
        auto context = render::Context::createBlended(name, vertexPath, fragmentPath, kDepthScale);
        renderer.addContext(context);
        return context;
    };

    add("Solid", "shaders/solid.vs", "shaders/solid_pass0.fs");
    const auto antiAliased = add("SolidAntiAliased", "shaders/solid.vs", "shaders/solid_pass0.fs");
    add("Simple", "shaders/simple.vs", "shaders/simple.fs");
    // Its alpha is the texture's times the tint's times the ambient light's.
    add("Sprite", "shaders/sprite.vs", "shaders/sprite.fs")->alphaWithinTint = true;
    // Its shader blurs by reading up to two mipmap levels coarser.
    add("SpriteDOF", "shaders/sprite_dof.vs", "shaders/sprite_dof.fs")->maxLodBias = 2;
    add("Background", "shaders/background.vs", "shaders/background.fs");

    // Bound by reference, so the assignments change the context itself, which must have exactly
    // two passes. The first draws into a target of its own.
    auto& [first, second] = antiAliased->passes;
    first.target = tools::makeIntrusive<render::RenderTarget>(render::RenderTarget::Sizing::FollowsWindow);
    first.target->clearOnBind = true;
    second.program = renderer.getProgram("shaders/solid.vs", "shaders/solid_pass1.fs");
}

void SceneManager::addScene(tools::TOwnedPointer<Scene> scene)
{
    // Must not be null, as the walks dereference it. Duplicates are not filtered: a scene added
    // twice is updated twice a frame, and each removal takes out one entry.
    m_scenes.push_back(std::move(scene));
}

void SceneManager::removeScene(const Scene* scene)
{
    const auto entry =
        std::ranges::find(m_scenes, scene, [](const auto& owner) -> const Scene* { return owner.get(); });
    if (entry == m_scenes.end())
        return;
    // The scene is destroyed only once the list is in order again.
    const tools::TOwnedPointer<Scene> removed = std::move(*entry);
    // Destroying a scene clears its layers, which may run scripts that come back to this list. A
    // walk that is visiting the scene holds it a little longer still.
    m_scenes.erase(entry);
}

void SceneManager::updateScenes(float frameSeconds)
{
    forEachScene(m_scenes, [frameSeconds](Scene& scene) { scene.update(frameSeconds); });
}

void SceneManager::renderScenes()
{
    // Hidden scenes are visited too and return at once, whereas their update depends only on
    // whether they are active.
    forEachScene(m_scenes, [](Scene& scene) { scene.render(); });
}

void SceneManager::loadBrushes(const std::string& path, bool asynchronous)
{
    if (io::hasFileExtension(path)) {
        resource::ResourceManager& resources = resource::ResourceManager::instance();
        resource::IResource* sheet = resources.getResource(path, resource::LoadMode::Asynchronous);
        // The request itself never waits; a synchronous caller waits here, so each sheet is
        // finished before the next file of a folder is requested.
        if (sheet && !asynchronous)
            resources.ensureLoaded(*sheet);
        return;
    }

    const std::string folder = io::withTrailingSlash(path);
    for (const std::string& name : io::FileManager::instance().listFiles(path, io::EntryKind::Both)) {
        // A name without an extension is taken for a subfolder. For "maps" holding "a.brush",
        // "a.png" and "b", this requests "maps/a.brush", skips the picture and descends into
        // "maps/b".
        if (!io::hasFileExtension(name) || name.ends_with(".brush"))
            loadBrushes(folder + name, asynchronous);
    }
}

void SceneManager::addBrush(std::unique_ptr<Brush> brush)
{
    // Read before the move below, which may leave the pointer empty.
    const std::uint64_t id = brush->getId();
    // The first brush with an id stays and a later one is dropped, so pointers already handed out
    // remain good.
    m_brushes.try_emplace(id, std::move(brush));
}

Brush* SceneManager::findBrush(std::uint64_t id) const
{
    const auto entry = m_brushes.find(id);
    return entry != m_brushes.end() ? entry->second.get() : nullptr;
}

Brush* SceneManager::getBrush(std::string_view name) const
{
    Brush* brush = findBrush(tools::hashString(name));
    if (!brush)
        tools::logWarning("SceneManager", "Unknown Brush requested: ", name);
    return brush;
}

void SceneManager::registerLayerFactory(std::uint64_t classKey, LayerFactory factory)
{
    // Unlike with brushes, the last registration for a key wins, so a standard class can be
    // replaced after construction.
    m_layerFactories[classKey] = factory;
}

void SceneManager::registerEntityFactory(std::uint64_t classKey, EntityFactory factory)
{
    m_entityFactories[classKey] = factory;
}

std::string SceneManager::describeUnknownClass(std::uint64_t classKey)
{
    return tools::concat("Class/Structure with key \"", classKey, "\" is not registered.");
}

tools::TIntrusiveSmartPointer<layer::ILayer> SceneManager::createLayer(std::uint64_t classKey, Scene& scene) const
{
    return getFactory(m_layerFactories, classKey)(scene);
}

entity::EntityPtr SceneManager::createEntity(std::uint64_t classKey) const
{
    return getFactory(m_entityFactories, classKey)();
}

} // namespace kro::scene
