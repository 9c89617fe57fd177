#pragma once

// The cache and loader of everything that comes from a file.
//
// - The first handle to a resource loads it and waits; the last one has it unloaded in the background.
// - Requests, handles and callbacks belong to the main thread. A `load` may only ask for other resources with
//   `LoadMode::NoLoad`, and for main-thread work with `runOnMainThread`.
// - Resources are deleted in `update` and at shut-down, nowhere else, so a plain pointer is good until then.
// - Every wait of the main thread serves the loader's requests, and no lock is held while a resource's code runs.

#include "engine/resource/IResource.h"
#include "engine/tools/Mutex.h"
#include "engine/tools/Singleton.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kro::resource {

class Loader;

enum class LoadMode { Synchronous, Asynchronous, NoLoad };

class ResourceManager : public tools::Singleton<ResourceManager> {
public:
    using Callback = std::function<void(IResource&)>;
    /// Makes an unloaded resource of the given name. It may run on the loader thread.
    using Factory = std::function<std::unique_ptr<IResource>(std::string name)>;

    ResourceManager();
    /// Drops the queued requests and unloads everything. A resource that still has handles goes with the last of them.
    ~ResourceManager();

    /// The extension comes without its dot and is matched exactly.
    void registerFactory(std::string extension, Factory factory);

    /// Whether `getResource` knows what to make of that name.
    [[nodiscard]] bool hasFactoryFor(std::string_view name);

    template <class T>
    void registerType(const std::string& extension)
    {
        registerFactory(extension, [](std::string name) { return std::make_unique<T>(std::move(name)); });
    }

    /// Finds or makes the resource; null when its factory declines, a critical error when it has none.
    ///
    /// Only a request that starts the load keeps its callback: a synchronous one calls it before it returns, even after
    /// a failure; an asynchronous one as `whenLoaded` does.
    IResource* getResource(std::string_view name, LoadMode mode, Callback callback = {});

    /// Empty when the name stands for another type of resource. Test the state: the load may have failed.
    template <class T>
    [[nodiscard]] tools::Handle<T> get(std::string_view name, LoadMode mode = LoadMode::Synchronous,
                                       Callback callback = {})
    {
        tools::Handle<T> handle = dynamic_cast<T*>(getResource(name, mode, std::move(callback)));
        // Somebody else's reference may have left it in the queue.
        if (handle && mode == LoadMode::Synchronous && handle->getState() == ResourceState::Queued)
            ensureLoaded(*handle);
        return handle;
    }

    /// A handle that does not wait: as the first one, it puts the resource at the back of the queue.
    template <class T>
    [[nodiscard]] tools::Handle<T> getInBackground(T& resource)
    {
        if (resource.addReference() == 1)
            requestLoad(resource);
        tools::Handle<T> handle = &resource;
        resource.dropReference();
        return handle;
    }

    /// Loads the resource ahead of all others and waits. Costs one test when it is loaded; tries again when it failed.
    void ensureLoaded(IResource& resource);
    /// What the last handle does.
    void unloadResource(IResource& resource);
    /// Calls back from the first `update` that finds the resource loaded; never, if it is deleted before that.
    void whenLoaded(IResource& resource, Callback callback);

    /// Once per frame: pumps, runs the callbacks that are due and deletes what has been unloaded for good.
    void update();
    /// After the graphics context was re-created: finishes the queue, then restores what is loaded or made in memory.
    void reloadAll();
    /// Runs the operation that the loader is waiting for, if any.
    void pump();
    /// On the loader thread, waits until the main thread has run the operation; elsewhere runs it at once. During
    /// shut-down it is skipped. The operation must not wait for a resource.
    void runOnMainThread(tools::FunctionRef<void()> operation);

private:
    friend IResource;

    struct PendingCallback {
        IResource* resource;
        Callback callback;
    };

    IResource* findOrCreate(std::string_view name);
    Factory findFactory(std::string_view extension);
    void requestLoad(IResource& resource);
    void runDueCallbacks();
    void deleteUnloaded();
    /// Everything that came from a factory and still exists.
    std::vector<IResource*> listFileResources();

    tools::Mutex m_cacheMutex; ///< Guards the two maps, which a `load` reaches through `getResource`.
    std::map<std::string, Factory, std::less<>> m_factories;
    std::map<std::string, std::unique_ptr<IResource>, std::less<>> m_cache;

    /// Taken out of the cache by their last handle and not yet deleted.
    std::vector<std::unique_ptr<IResource>> m_nameless;
    std::set<IResource*> m_madeInMemory;
    std::vector<PendingCallback> m_callbacks;
    std::unique_ptr<Loader> m_loader;
};

} // namespace kro::resource
