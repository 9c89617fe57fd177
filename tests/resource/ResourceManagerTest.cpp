/*
 * Checks the resource manager's contract between the main thread and its loader thread: queue
 * order, callbacks, handles, restoring, shutdown and critical errors. Most orderings are made
 * repeatable by stopping the loader inside a chosen job, preparing requests on the main thread and
 * then letting an update or a waiting call pump it free. The recorded jobs then show what the
 * loader did and in which order. The last test gives up that control and mixes random operations
 * instead.
 */
#include "tests/resource/Probe.h"

#include "engine/tools/CriticalError.h"

#include <random>
#include <thread>

namespace kro::resource {
namespace {

using enum LoadMode;
using enum ResourceState;
using ProbeHandle = tools::Handle<Probe>;

class ResourceManagerTest : public ResourceFixture {
protected:
    /// Makes the loader stop inside that job, where it waits for the main thread's next pump, and records all jobs.
    void holdLoaderAt(const std::string& heldJob)
    {
        // The job name is captured by copy, because the hook runs long after the caller's string
        // has gone.
        Probe::s_onJob = [this, heldJob](Probe& probe, std::string_view job) {
            m_jobs.push_back(tools::concat(job, ' ', probe.getName()));
            if (m_jobs.back() == heldJob) {
                // Has to be set before runOnMainThread, which blocks the loader until the main
                // thread pumps; set afterwards, waitUntilHeld would wait in vain.
                m_isHeld = true;
                probe.runOnMainThread([this] { ++m_pumpedCount; });
            }
        };
    }

    [[nodiscard]] bool waitUntilHeld()
    {
        return test::waitUntil([this] { return m_isHeld.load(); });
    }

    // The hook writes to the members below. They are destroyed before the base destructor runs, so
    // the manager, whose shutdown still unloads probes, has to end here.
    void TearDown() override { m_manager.reset(); }

    std::vector<std::string> m_jobs;
    std::atomic<bool> m_isHeld = false;
    int m_pumpedCount = 0;
};

TEST_F(ResourceManagerTest, LoadsOnceOnTheLoaderAndPostsToTheMainThread)
{
    std::thread::id loadThread;
    std::thread::id postedThread;
    Probe::s_onJob = [&](Probe& probe, std::string_view job) {
        if (job == "load") {
            loadThread = std::this_thread::get_id();
            probe.runOnMainThread([&] { postedThread = std::this_thread::get_id(); });
        }
    };
    // NoLoad creates the probe but starts nothing.
    EXPECT_EQ(request("a.res", NoLoad).getState(), Unloaded);

    int callbacks = 0;
    const auto count = [&](IResource&) { ++callbacks; };
    const ProbeHandle handle = m_manager->get<Probe>("a.res", Synchronous, count);
    EXPECT_EQ(handle->getState(), Loaded);
    EXPECT_EQ(callbacks, 1);
    EXPECT_NE(loadThread, std::this_thread::get_id());
    // The posted step has run by the time the synchronous get returns, although the test has not
    // called update yet.
    EXPECT_EQ(postedThread, std::this_thread::get_id());

    // The probe is loaded already, so this request's callback is discarded: the update below
    // leaves the count at 1.
    EXPECT_EQ(&request("a.res", Asynchronous, count), handle.get());
    m_manager->update();
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(handle->loads, 1);
    EXPECT_EQ(m_log.take("Loading: a.res"), 1u);
}

TEST_F(ResourceManagerTest, HandlesJumpTheQueueAndOnlyTheFirstRequestIsCalledBack)
{
    holdLoaderAt("load first.res");
    request("first.res", Asynchronous);
    // From here on the loader is stuck in first.res, so the requests below pile up in a known
    // order.
    ASSERT_TRUE(waitUntilHeld());

    std::string calls;
    request("a.res", Asynchronous, [&](IResource& resource) { calls += resource.getName(); });
    request("a.res", Asynchronous, [&](IResource&) { calls += "dropped"; });
    const ProbeHandle background = m_manager->getInBackground(request("b.res", NoLoad));
    const ProbeHandle urgentLater = m_manager->getInBackground(request("c.res", NoLoad));
    // A plain request for something already queued does not wait, even when it asks for
    // Synchronous.
    EXPECT_EQ(request("c.res", Synchronous).getState(), Queued);

    // Asking for a handle with `get` does wait and moves c.res ahead of a.res and b.res. The wait
    // must also pump, or the loader would never leave first.res.
    EXPECT_EQ(m_manager->get<Probe>("c.res")->getState(), Loaded);
    // Works off the rest of the queue before it returns, as the next check relies on all four
    // jobs.
    m_manager->reloadAll();
    EXPECT_EQ(m_jobs, (std::vector<std::string>{"load first.res", "load c.res", "load a.res", "load b.res"}));
    // Finished loads do not call back by themselves; that happens in update.
    EXPECT_EQ(calls, "");
    m_manager->update();
    m_manager->update();
    EXPECT_EQ(calls, "a.res");
}

TEST_F(ResourceManagerTest, LastHandleUnloadsAndDeletesUnlessTheTypeStaysCached)
{
    // The temporary handle dies at the end of this statement, so the probe loses its last handle
    // right after loading. The same goes for the next line.
    Probe* kept = m_manager->get<Probe>("a.kept").get();
    Probe* plain = m_manager->get<Probe>("a.res").get();
    const ProbeHandle successor = m_manager->get<Probe>("a.res");
    EXPECT_NE(successor.get(), plain);

    // The two left are the kept probe and the successor; the plain one has been deleted.
    ASSERT_TRUE(updateUntil([&] { return Probe::s_livingCount == 2 && kept->getState() == Unloaded; }));
    const ProbeHandle again = m_manager->get<Probe>("a.kept");
    EXPECT_EQ(again.get(), kept);
    // The cached object is the same but its content was unloaded, so it had to load a second time.
    EXPECT_EQ(kept->loads, 2);
}

TEST_F(ResourceManagerTest, HandleSavesAResourceWhoseUnloadIsQueued)
{
    holdLoaderAt("load other.res");
    ProbeHandle handle = m_manager->get<Probe>("a.res");
    request("other.res", Asynchronous);
    ASSERT_TRUE(waitUntilHeld());

    // The raw pointer remains usable after the reset because the held loader cannot get to the
    // queued unload.
    Probe* probe = handle.get();
    handle.reset();
    EXPECT_EQ(probe->getState(), UnloadRequested);
    // Taking a handle again must withdraw the unload: the probe ends up Loaded, and its destructor
    // would report a second load without an unload.
    handle = probe;
    const ProbeHandle successor = m_manager->get<Probe>("a.res");
    m_manager->reloadAll();
    m_manager->update();
    EXPECT_EQ(probe->getState(), Loaded);
    EXPECT_EQ(probe->restores, 1);

    handle.reset();
    // Letting go of the rescued probe must not disturb the name, which still leads to the object
    // that `successor` holds.
    EXPECT_EQ(&request("a.res", NoLoad), successor.get());
}

TEST_F(ResourceManagerTest, RequestDuringARunningUnloadLoadsAgain)
{
    holdLoaderAt("unload a.kept");
    // The temporary handle's end requests the unload, in which the loader then stops. A "kept"
    // probe is not deleted, so the pointer stays good.
    Probe* probe = m_manager->get<Probe>("a.kept").get();
    ASSERT_TRUE(waitUntilHeld());

    bool isCalledBack = false;
    request("a.kept", Asynchronous, [&](IResource&) { isCalledBack = true; });
    // The updates release the loader from the unload; the request made meanwhile must then bring a
    // second load instead of counting the old one.
    ASSERT_TRUE(updateUntil([&] { return isCalledBack; }));
    EXPECT_EQ(probe->getState(), Loaded);
    EXPECT_EQ(probe->loads, 2);
}

TEST_F(ResourceManagerTest, FailedLoadKeepsItsCallbackUntilAHandleSucceeds)
{
    bool isCalledBack = false;
    Probe& probe = request("broken.res", Asynchronous, [&](IResource&) { isCalledBack = true; });
    ASSERT_TRUE(updateUntil([&] { return probe.getState() == Failed; }));
    // One more update after the failure, to show that a failed load does not call back late
    // either.
    m_manager->update();
    EXPECT_FALSE(isCalledBack);
    EXPECT_EQ(m_log.takeProblems(), std::vector<std::string>{"Failed to load: broken.res"});

    probe.isBroken = false;
    // Making a handle is enough to retry the load; no new request by name is needed. The callback
    // kept from the failed request then runs in the next update.
    const ProbeHandle handle = &probe;
    m_manager->update();
    EXPECT_TRUE(isCalledBack);
}

TEST_F(ResourceManagerTest, RestoresWhatIsLoadedOrMadeInMemory)
{
    const Probe& queued = request("a.res", Asynchronous);
    const Probe& unloaded = request("b.res", NoLoad);
    const Probe inMemory;
    // Created and deleted at once: reloadAll must no longer know this probe.
    ProbeHandle(new Probe).reset();
    m_manager->reloadAll();
    // It was merely queued, so reloadAll has to finish its load before restoring it.
    EXPECT_EQ(queued.restores, 1);
    EXPECT_EQ(unloaded.restores, 0);
    EXPECT_EQ(inMemory.restores, 1);
    // The three are a.res, b.res and the one on the stack.
    EXPECT_EQ(Probe::s_livingCount, 3);
}

TEST_F(ResourceManagerTest, OnlyTheLoaderReadsIntoTheSharedBuffer)
{
    constexpr std::size_t kLargeBytes = 5 << 20;
    std::vector<const void*> buffers;
    // The hook refers to a local vector, yet unloads still run in TearDown after that vector is
    // gone; the check for "load" keeps them away from it.
    Probe::s_onJob = [&](Probe& probe, std::string_view job) {
        if (job == "load") {
            // Writing the last byte shows that the full 5,242,880 bytes are there. The small
            // request afterwards supplies the address to compare.
            probe.getReadBuffer(kLargeBytes).back() = 1;
            buffers.push_back(probe.getReadBuffer(100).data());
        }
    };
    request("a.res", Synchronous);
    Probe& probe = request("b.res", Synchronous);
    EXPECT_EQ(buffers.at(0), buffers.at(1));
    // Outside the loader a probe gets other memory, so the main thread cannot overwrite what the
    // loader is reading.
    EXPECT_NE(probe.getReadBuffer(100).data(), buffers.at(0));
}

TEST_F(ResourceManagerTest, ShutsDownWhileTheLoaderWaitsForTheMainThread)
{
    holdLoaderAt("load held.res");
    const ProbeHandle survivor = m_manager->get<Probe>("survivor.res");
    request("held.res", Asynchronous);
    request("dropped.res", Asynchronous);
    ASSERT_TRUE(waitUntilHeld());

    // Must not hang: the loader is waiting for a pump that will never come, so the shutdown has to
    // break that wait, and the posted step is dropped.
    m_manager.reset();
    EXPECT_EQ(m_pumpedCount, 0);
    // held.res finishes its load and is unloaded again, while dropped.res never starts.
    EXPECT_EQ(m_jobs, (std::vector<std::string>{"load survivor.res", "load held.res", "unload held.res",
                                                "unload survivor.res"}));
    // The handle keeps the probe itself alive beyond its manager, but in an unloaded state.
    EXPECT_EQ(survivor->getState(), Unloaded);
}

TEST_F(ResourceManagerTest, CriticalErrorsEndTheProgramFromEveryThread)
{
    // In this style the child process starts the test anew instead of forking with the loader
    // thread missing.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto isCritical = testing::ExitedWithCode(kCriticalErrorStatus);
    // The lookup is case-sensitive, so "Res" does not find "res".
    EXPECT_EXIT(request("a.Res", NoLoad), isCritical, "Class/Structure with key \"Res\" is not registered");

    Probe::s_onJob = [](Probe&, std::string_view) { throw std::runtime_error("on the loader"); };
    EXPECT_EXIT(request("a.res", Synchronous), isCritical, "on the loader");

    // The engine shuts down from inside the operation that the loader waits for.
    Probe::s_onJob = [this](Probe& probe, std::string_view) {
        probe.runOnMainThread([this] {
            m_manager.reset();
            raiseCriticalError("in a posted step");
        });
    };
    EXPECT_EXIT(request("a.res", Synchronous), isCritical, "in a posted step");
}

TEST_F(ResourceManagerTest, SurvivesAStormOfRequestsAndReleases)
{
    constexpr int kSteps = 20000;
    const std::vector<std::string> names = {"a.res", "b.res", "a.kept", "b.kept", "broken.res", "broken.kept"};
    int postedCount = 0;
    Probe::s_onJob = [&](Probe& probe, std::string_view) {
        // `loads` is raised before the hook runs, so a probe posts during its third load and the
        // unload that follows, then again at the sixth.
        if (probe.loads % 3 == 0)
            probe.runOnMainThread([&] { ++postedCount; });
        // Makes the loader thread call into the manager while the main thread is using it.
        if (probe.getName() == "a.res")
            ResourceManager::instance().getResource("b.kept", NoLoad);
    };

    // The fixed seed repeats the same operations in each run; only the timing between the threads
    // differs.
    std::minstd_rand random(1);
    std::vector<ProbeHandle> handles(4);
    for (int step = 0; step < kSteps; ++step) {
        ProbeHandle& handle = handles[random() % handles.size()];
        const std::string& name = names[random() % names.size()];
        switch (random() % 8) {
        case 0:
            handle = m_manager->get<Probe>(name);
            ASSERT_EQ(handle->getState(), handle->isBroken ? Failed : Loaded);
            // Holds for broken probes as well, since a failed load is counted and unloaded later.
            ASSERT_EQ(handle->loads, handle->unloads + 1);
            break;
        case 1:
            handle = m_manager->getInBackground(request(name, NoLoad));
            break;
        case 2:
            request(name, Asynchronous, [](IResource& resource) { EXPECT_TRUE(resource.isLoaded()); });
            break;
        case 3: {
            Probe* released = handle.get();
            handle.reset();
            // On odd steps the loader gets a chance to begin the unload before the handle returns;
            // on even steps the rescue follows at once.
            if (step % 2)
                std::this_thread::yield();
            handle = released;
            break;
        }
        case 4:
            m_manager->update();
            break;
        case 5:
            if (step % 50 == 0)
                m_manager->reloadAll();
            break;
        default:
            // Covers two of the eight values, so releasing is twice as likely as any other single
            // operation.
            handle.reset();
        }
    }
    handles.clear();
    // The hook refers to locals of this test, so the manager has to end here and not in TearDown.
    m_manager.reset();
    EXPECT_GT(postedCount, 0);
    m_log.take("Failed to load: broken");
}

} // namespace
} // namespace kro::resource
