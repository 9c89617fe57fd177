#pragma once

#include "engine/tools/Flags.h"
#include "engine/tools/FunctionRef.h"
#include "engine/tools/Handle.h"
#include "engine/tools/ReferenceCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace kro::resource {

class ResourceManager;

enum class ResourceState { Unloaded, Failed, UnloadRequested, Queued, Loaded };

enum class ResourceFlag : std::uint32_t {
    /// Keeps its name and its object after unloading, so a plain pointer to it lasts as long as the manager.
    StaysCached = 1,
};

using ResourceFlags = tools::Flags<ResourceFlag>;

/// An asset that is loaded while a `tools::Handle` refers to it.
///
/// `load` and `unload` take turns, starting with `load`: a failed load is unloaded too. What they write is visible to
/// a thread that has seen the state Loaded or Failed; in the states Queued and UnloadRequested it is the loader's.
/// Handles, and the destructor, belong to the main thread.
class IResource : public tools::ReferenceCounter {
public:
    virtual ~IResource();

    /// The virtual path; empty for a resource made in memory.
    [[nodiscard]] const std::string& getName() const { return m_name; }
    [[nodiscard]] ResourceState getState() const { return m_state; }
    [[nodiscard]] bool isLoaded() const { return getState() == ResourceState::Loaded; }
    [[nodiscard]] bool isMadeInMemory() const { return m_isMadeInMemory; }

    [[nodiscard]] virtual ResourceFlags getFlags() const = 0;
    /// On the loader thread. Returns Loaded or Failed; an exception is a critical error.
    virtual ResourceState load() = 0;
    /// Releases all that `load` made. On the loader thread; on the main thread at shut-down and for a resource made in
    /// memory.
    virtual void unload() = 0;

    // For resources that live on the graphics card; all on the main thread.
    virtual void releaseData() {}
    virtual void upload() {}
    virtual void releaseDevice() {}
    /// Rebuilds what was lost with the graphics context. The loader is idle meanwhile.
    virtual void restore() {}
    virtual void reload() {}

    // The actions of `tools::Handle`.
    void onFirstReference();
    void onLastRelease();

protected:
    struct InMemory {};

    explicit IResource(std::string name);
    /// No file backs the resource: it is never loaded or cached, only restored. It belongs to its maker until a handle
    /// to it is taken; then the last handle unloads and deletes it.
    explicit IResource(InMemory);

    /// For a resource made in memory, and for `reload`.
    void setState(ResourceState state) { m_state = state; }

    /// Memory to read a file into, valid until `releaseWorkingData` or the end of the load. On the loader thread a
    /// small one costs no allocation. Throws `std::bad_alloc`.
    [[nodiscard]] std::span<std::uint8_t> getReadBuffer(std::size_t size);
    void releaseWorkingData() { m_workingData.reset(); }

    /// See `ResourceManager::runOnMainThread`.
    void runOnMainThread(tools::FunctionRef<void()> operation);

private:
    friend class Loader;
    friend ResourceManager;

    const std::string m_name;
    const bool m_isMadeInMemory;
    /// Null once the manager has gone.
    ResourceManager* m_manager;
    std::unique_ptr<std::uint8_t[]> m_workingData;

    // Both change under the loader's lock. The state is what was asked for, the content what the last job left.
    std::atomic<ResourceState> m_state = ResourceState::Unloaded;
    ResourceState m_content = ResourceState::Unloaded;
};

} // namespace kro::resource
