#pragma once

#include "engine/tools/Hash.h"
#include "engine/tools/IntrusiveSmartPointer.h"
#include "engine/tools/OwnedPointer.h"
#include "engine/tools/Singleton.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kro::scene {

class Brush;
class Scene;

namespace entity {
class IEntity;
}

namespace layer {
class ILayer;
}

/// The keys of the standard render contexts, for RenderManager::findContext.
namespace material {
constexpr std::uint64_t kSolid = tools::hashString("Solid");
constexpr std::uint64_t kSolidAntiAliased = tools::hashString("SolidAntiAliased");
constexpr std::uint64_t kSimple = tools::hashString("Simple");
constexpr std::uint64_t kSprite = tools::hashString("Sprite");
constexpr std::uint64_t kSpriteDof = tools::hashString("SpriteDOF");
constexpr std::uint64_t kBackground = tools::hashString("Background");
} // namespace material

/// Keeps the live scenes, every brush, and the factories that read stored layers back. Main thread only.
///
/// It needs the render manager, and every sprite must go before it does.
class SceneManager final : public tools::Singleton<SceneManager> {
public:
    using SceneList = std::vector<tools::TOwnedPointer<Scene>>;
    using LayerFactory = tools::TIntrusiveSmartPointer<layer::ILayer> (*)(Scene& scene);
    using EntityFactory = tools::TIntrusiveSmartPointer<entity::IEntity> (*)();

    /// Registers the resource type "brush", the engine's factories and the standard contexts.
    SceneManager();
    ~SceneManager();

    void addScene(tools::TOwnedPointer<Scene> scene);
    void removeScene(const Scene* scene);
    /// In the order in which they were added.
    [[nodiscard]] const SceneList& getScenes() const { return m_scenes; }
    // Both go through the list in order, and survive scenes that are added or removed meanwhile.
    void updateScenes(float frameSeconds);
    void renderScenes();

    /// Loads one sheet, or every file with the extension "brush" in and below a folder.
    void loadBrushes(const std::string& path, bool asynchronous);
    /// An id that is already registered keeps its brush.
    void addBrush(std::unique_ptr<Brush> brush);
    /// Null when there is none.
    [[nodiscard]] Brush* findBrush(std::uint64_t id) const;
    /// Null, after a warning, when there is none.
    [[nodiscard]] Brush* getBrush(std::string_view name) const;

    // A class key is the `hashString` of the class name. To create from an unknown one is a critical error.
    void registerLayerFactory(std::uint64_t classKey, LayerFactory factory);
    void registerEntityFactory(std::uint64_t classKey, EntityFactory factory);
    [[nodiscard]] bool hasLayerFactory(std::uint64_t classKey) const { return m_layerFactories.contains(classKey); }
    [[nodiscard]] static std::string describeUnknownClass(std::uint64_t classKey);
    [[nodiscard]] tools::TIntrusiveSmartPointer<layer::ILayer> createLayer(std::uint64_t classKey, Scene& scene) const;
    [[nodiscard]] tools::TIntrusiveSmartPointer<entity::IEntity> createEntity(std::uint64_t classKey) const;

private:
    void registerStandardFactories();
    static void buildStandardContexts();

    std::unordered_map<std::uint64_t, std::unique_ptr<Brush>> m_brushes;
    std::map<std::uint64_t, LayerFactory> m_layerFactories;
    std::map<std::uint64_t, EntityFactory> m_entityFactories;
    SceneList m_scenes;
};

} // namespace kro::scene
