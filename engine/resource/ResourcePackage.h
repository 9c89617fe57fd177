#pragma once

#include "engine/resource/IResource.h"
#include "engine/tools/WeakRef.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kro::resource {

/// Resources that are loaded, held and released together. Main thread only.
class ResourcePackage : public tools::ReferenceCounter {
public:
    using Callback = std::function<void(ResourcePackage&)>;

    /// Reads a text file in which every line, even an empty one, is a resource's path. A missing file has no items.
    explicit ResourcePackage(std::string path);
    ~ResourcePackage();

    /// Takes a handle to every item, unless it holds them already. `ResourceManager::update` calls back once all are
    /// loaded: never for a package without items, or with one that fails.
    void load(Callback onLoaded = {});
    /// Also cancels the callback.
    void unload();

    [[nodiscard]] const std::vector<std::string>& getItems() const { return m_items; }

private:
    /// One for each `load`, so that the items of an earlier one are not counted.
    struct Progress : tools::Trackable {
        std::size_t loadedCount = 0;
        Callback onLoaded;
    };

    void onItemLoaded();

    std::string m_path;
    std::vector<std::string> m_items;
    std::vector<tools::Handle<IResource>> m_handles;
    std::unique_ptr<Progress> m_progress;
};

} // namespace kro::resource
