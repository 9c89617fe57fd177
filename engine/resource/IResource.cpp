/*
 * Ties a resource's life to its handles and leaves the work to the manager: the first handle loads
 * it and waits, the last one unloads it, or deletes it where no manager is left.
 */
#include "engine/resource/IResource.h"

#include "engine/resource/Loader.h"
#include "engine/resource/ResourceManager.h"

namespace kro::resource {

IResource::IResource(std::string name)
    : m_name(std::move(name))
    , m_isMadeInMemory(false)
    , m_manager(ResourceManager::find())
{
}

IResource::IResource(InMemory) : m_isMadeInMemory(true), m_manager(ResourceManager::find())
{
    if (m_manager)
        m_manager->m_madeInMemory.insert(this);
}

IResource::~IResource()
{
    if (m_isMadeInMemory && m_manager)
        m_manager->m_madeInMemory.erase(this);
}

void IResource::onFirstReference()
{
    if (m_manager)
        m_manager->ensureLoaded(*this);
}

void IResource::onLastRelease()
{
    if (m_manager)
        m_manager->unloadResource(*this);
    else
        delete this;
}

std::span<std::uint8_t> IResource::getReadBuffer(std::size_t size)
{
    releaseWorkingData();
    // The loader can lend its shared memory only on its own thread. Otherwise the resource
    // allocates, uninitialised, and owns the bytes until `releaseWorkingData`.
    if (std::uint8_t* shared = m_manager ? m_manager->m_loader->findReadBuffer(size) : nullptr)
        return {shared, size};
    m_workingData = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    return {m_workingData.get(), size};
}

void IResource::runOnMainThread(tools::FunctionRef<void()> operation)
{
    if (m_manager)
        m_manager->runOnMainThread(operation);
}

} // namespace kro::resource
