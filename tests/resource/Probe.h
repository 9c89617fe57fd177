/*
 * Provides a resource that counts its loads, unloads and restores, and a fixture whose manager
 * creates such probes by file extension. Jobs report through one static hook, which tests fill to
 * observe or block the loader. The counts are checked during the jobs and again on destruction, so
 * an unbalanced load fails whichever test caused it.
 */
#pragma once

#include "engine/resource/ResourceManager.h"
#include "tests/support/Environment.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace kro::resource {

/// A resource that tells what is done to it. Its fields are plain, so ThreadSanitizer sees any unordered access.
class Probe : public IResource {
public:
    /// Runs at the start of every `load` and `unload`, with that word.
    static inline std::function<void(Probe&, std::string_view job)> s_onJob;
    static inline std::atomic<int> s_livingCount = 0;

    explicit Probe(std::string name) : IResource(std::move(name)) { ++s_livingCount; }
    Probe() : IResource(InMemory{}) { ++s_livingCount; }

    ~Probe() override
    {
        // Whoever destroys a probe must have unloaded it first; a failed load needs its unload as
        // well, since `load` counts it too.
        EXPECT_EQ(loads, unloads) << getName();
        --s_livingCount;
    }

    ResourceFlags getFlags() const override
    {
        return getName().ends_with(".kept") ? ResourceFlag::StaysCached : ResourceFlags{};
    }

    ResourceState load() override
    {
        // Compares the count before the increment: a first load sees 0 and 0, and a second load
        // without an unload between them sees 1 and 0 and fails.
        EXPECT_EQ(loads++, unloads) << getName();
        if (s_onJob)
            s_onJob(*this, "load");
        return isBroken ? ResourceState::Failed : ResourceState::Loaded;
    }

    void unload() override
    {
        // A probe made in memory was never loaded, so counting this call would upset the balance.
        if (isMadeInMemory())
            return;
        EXPECT_EQ(loads, ++unloads) << getName();
        if (s_onJob)
            s_onJob(*this, "unload");
    }

    void restore() override { ++restores; }

    using IResource::getReadBuffer;
    using IResource::runOnMainThread;

    // Only the initial value comes from the name; a test may clear it to let a later load succeed.
    bool isBroken = getName().starts_with("broken");
    int loads = 0;
    int unloads = 0;
    int restores = 0;
};

/// A manager that makes probes for the extensions "res" and, staying cached, "kept".
class ResourceFixture : public testing::Test {
protected:
    ResourceFixture()
    {
        m_manager->registerType<Probe>("res");
        m_manager->registerType<Probe>("kept");
    }

    ~ResourceFixture() override
    {
        // The manager goes first, while the hook still exists for its last unloads. The hook is
        // static and would otherwise carry its captures into the next test.
        m_manager.reset();
        Probe::s_onJob = nullptr;
        EXPECT_EQ(Probe::s_livingCount, 0);
    }

    Probe& request(std::string_view name, LoadMode mode, ResourceManager::Callback callback = {})
    {
        // The cast holds because both registered extensions create probes.
        return static_cast<Probe&>(*m_manager->getResource(name, mode, std::move(callback)));
    }

    [[nodiscard]] bool updateUntil(const std::function<bool()>& isDone)
    {
        return test::waitUntil([&] {
            m_manager->update();
            return isDone();
        });
    }

    test::LogCapture m_log;
    std::unique_ptr<ResourceManager> m_manager = std::make_unique<ResourceManager>();
};

} // namespace kro::resource
