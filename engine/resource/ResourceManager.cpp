/*
 * Finds or makes resources by name and decides when they load, unload and die. Those with a name
 * are owned by `m_cache`; `unloadResource` moves the ones without StaysCached to `m_nameless`,
 * where they wait until the loader reports Unloaded and `update` deletes them. The jobs themselves
 * are the Loader's, which may need the main thread in between, so `update` has to be called
 * regularly. `m_cacheMutex` guards the cache and the factories.
 */
#include "engine/resource/ResourceManager.h"

#include "engine/io/Path.h"
#include "engine/resource/Loader.h"
#include "engine/tools/CriticalError.h"
#include "engine/tools/Log.h"

#include <algorithm>

namespace kro::resource {

ResourceManager::ResourceManager() : m_loader(std::make_unique<Loader>())
{
}

ResourceManager::~ResourceManager()
{
    m_loader->stop();
    update();

    // With the loader stopped, `unload` may run on this thread. The content decides, not the
    // state, since requests dropped with the queue leave states such as Queued behind; a failed
    // load is unloaded too.
    for (IResource* resource : listFileResources()) {
        if (resource->m_content != ResourceState::Unloaded)
            resource->unload();
    }
    for (IResource* resource : m_madeInMemory) {
        if (resource->getState() != ResourceState::Unloaded)
            resource->unload();
        resource->m_state = ResourceState::Unloaded;
        // A resource that outlives the manager would otherwise erase itself, in its destructor,
        // from a set that is gone.
        resource->m_manager = nullptr;
    }

    for (auto& [name, resource] : m_cache)
        m_nameless.push_back(std::move(resource));
    for (std::unique_ptr<IResource>& resource : m_nameless) {
        resource->m_state = ResourceState::Unloaded;
        resource->m_manager = nullptr;
        // From now on its last handle deletes it.
        if (resource->getReferenceCount() > 0)
            static_cast<void>(resource.release());
    }
}

void ResourceManager::registerFactory(std::string extension, Factory factory)
{
    const tools::Lock lock(m_cacheMutex);
    m_factories.insert_or_assign(std::move(extension), std::move(factory));
}

bool ResourceManager::hasFactoryFor(std::string_view name)
{
    const tools::Lock lock(m_cacheMutex);
    return m_factories.contains(io::getFileExtension(name));
}

ResourceManager::Factory ResourceManager::findFactory(std::string_view extension)
{
    {
        const tools::Lock lock(m_cacheMutex);
        if (const auto entry = m_factories.find(extension); entry != m_factories.end())
            return entry->second;
    }
    raiseCriticalError(tools::concat("Class/Structure with key \"", extension, "\" is not registered."));
}

IResource* ResourceManager::findOrCreate(std::string_view name)
{
    tools::Lock lock(m_cacheMutex);
    if (const auto entry = m_cache.find(name); entry != m_cache.end())
        return entry->second.get();
    // `findFactory` takes the same lock, and the factory then runs without it.
    lock.unlock();

    std::unique_ptr<IResource> resource = findFactory(io::getFileExtension(name))(std::string(name));
    if (!resource)
        return nullptr;

    // Should the other thread have made the same resource meanwhile, its one stays.
    lock.lock();
    // If the name is taken, `try_emplace` leaves `resource` unmoved, so the surplus object is
    // deleted on return and the caller gets the cached one.
    return m_cache.try_emplace(std::string(name), std::move(resource)).first->second.get();
}

IResource* ResourceManager::getResource(std::string_view name, LoadMode mode, Callback callback)
{
    IResource* resource = findOrCreate(name);
    if (!resource || mode == LoadMode::NoLoad)
        return resource;

    // How far the loader has got with an unload must not decide whether the request counts.
    const ResourceState state = resource->getState();
    // A callback is taken only by a call that starts a load, not for a resource that is Queued,
    // Loaded or Failed.
    if (state != ResourceState::Unloaded && state != ResourceState::UnloadRequested)
        return resource;

    if (mode == LoadMode::Synchronous) {
        ensureLoaded(*resource);
        if (callback)
            callback(*resource);
    } else {
        requestLoad(*resource);
        if (callback)
            whenLoaded(*resource, std::move(callback));
    }
    return resource;
}

void ResourceManager::requestLoad(IResource& resource)
{
    if (!resource.isLoaded() && !resource.isMadeInMemory())
        m_loader->requestLoad(resource, LoadQueue::Position::Back);
}

void ResourceManager::ensureLoaded(IResource& resource)
{
    if (resource.isLoaded() || resource.isMadeInMemory())
        return;
    m_loader->requestLoad(resource, LoadQueue::Position::Front);
    // Ends on any state but Queued, so also after a failed load: callers that need the content
    // must check `isLoaded`.
    m_loader->waitFor(resource);
}

void ResourceManager::unloadResource(IResource& resource)
{
    tools::logDebug("Resource", "Unloading: ", resource.getName());
    if (resource.isMadeInMemory()) {
        // No loader job runs on these, so they are unloaded here; the destructor then takes them
        // off `m_madeInMemory`.
        resource.unload();
        delete &resource;
        return;
    }

    // Once the name is free, the next lookup makes a new object, even while the loader is still
    // unloading this one.
    if (!resource.getFlags().has(ResourceFlag::StaysCached)) {
        const tools::Lock lock(m_cacheMutex);
        const auto entry = m_cache.find(resource.getName());
        // A resource that was taken up again after losing its name may have a successor by now.
        if (entry != m_cache.end() && entry->second.get() == &resource)
            m_nameless.push_back(std::move(m_cache.extract(entry).mapped()));
    }
    m_loader->requestUnload(resource);
}

void ResourceManager::whenLoaded(IResource& resource, Callback callback)
{
    m_callbacks.push_back({&resource, std::move(callback)});
}

void ResourceManager::update()
{
    pump();
    runDueCallbacks();
    deleteUnloaded();
}

// Runs callbacks in the order in which they were added: of A, still loading, and B and C, both
// loaded, the partition makes A, B, C, then B and C are cut off and run. After a failed load a
// callback stays until a later load succeeds or its resource is deleted.
void ResourceManager::runDueCallbacks()
{
    // Callbacks may add others, so the list is taken apart first.
    const auto firstDue = std::stable_partition(m_callbacks.begin(), m_callbacks.end(),
                                                [](const auto& pending) { return !pending.resource->isLoaded(); });
    const std::vector<PendingCallback> due(firstDue, m_callbacks.end());
    m_callbacks.erase(firstDue, m_callbacks.end());
    for (const PendingCallback& pending : due)
        pending.callback(*pending.resource);
}

void ResourceManager::deleteUnloaded()
{
    std::erase_if(m_nameless, [this](const std::unique_ptr<IResource>& resource) {
        // The loader is done with a resource that is Unloaded. One taken up again meanwhile is
        // Queued or Loaded and stays. Waiting callbacks go with the deleted resource, as they
        // point to it.
        if (resource->getState() != ResourceState::Unloaded)
            return false;
        std::erase_if(m_callbacks, [&](const PendingCallback& pending) { return pending.resource == resource.get(); });
        return true;
    });
}

void ResourceManager::reloadAll()
{
    // `restore` works on data that a running job could be changing, and the states tested below
    // must not move during the loop.
    m_loader->waitUntilIdle();
    for (IResource* resource : listFileResources()) {
        if (resource->isLoaded())
            resource->restore();
    }
    for (IResource* resource : m_madeInMemory)
        resource->restore();
}

std::vector<IResource*> ResourceManager::listFileResources()
{
    std::vector<IResource*> resources;
    {
        const tools::Lock lock(m_cacheMutex);
        for (const auto& [name, resource] : m_cache)
            resources.push_back(resource.get());
    }
    // Nameless resources count too: a handle may have taken one up again, and it may still hold
    // content.
    for (const std::unique_ptr<IResource>& resource : m_nameless)
        resources.push_back(resource.get());
    return resources;
}

void ResourceManager::pump()
{
    m_loader->pump();
}

// On the loader thread this blocks until the main thread pumps; on others the operation runs at
// once. After the loader has stopped, it is not run.
void ResourceManager::runOnMainThread(tools::FunctionRef<void()> operation)
{
    m_loader->runOnMainThread(operation);
}

} // namespace kro::resource
