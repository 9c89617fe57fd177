/*
 * Checks who keeps an object alive, who merely watches it and where its memory comes from. Counted
 * records the first and last reference, so that the pointer tests see when ownership begins and
 * ends. Piece comes from a pool when made with new, which makes address reuse predictable for the
 * weak references. The pool tests use AllocationCounter to tell growth from recycling.
 */
#include "engine/tools/Exception.h"
#include "engine/tools/Handle.h"
#include "engine/tools/IntrusiveSmartPointer.h"
#include "engine/tools/ObjectPool.h"
#include "engine/tools/WeakRef.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

namespace kro::tools {
namespace {

struct Counted final : ReferenceCounterEx, Trackable {
    void onFirstReference() override { ++firstReferences; }
    void onLastRelease() override
    {
        ++lastReleases;
        // Emptied before the call, so the action runs once: a rescued object is deleted at its
        // next last release.
        if (const auto action = std::exchange(whenReleased, {}))
            action(*this);
    }

    int firstReferences = 0;
    int lastReleases = 0;
    std::function<void(Counted&)> whenReleased;
};

struct Piece final : Pooled<Piece, 0, 2>, Trackable {
    double payload = 0;
};

TEST(IntrusiveSmartPointer, LastReleaseMayRescueTheObject)
{
    TIntrusiveSmartPointer<Counted> rescuer;
    auto pointer = makeIntrusive<Counted>();
    const WeakRef<Counted> watch = pointer.get();
    pointer->whenReleased = [&](Counted& object) { rescuer = &object; };

    // Assigning its own object must take the new reference before dropping the old one, or the
    // count would touch zero.
    pointer = pointer.get();
    EXPECT_EQ(pointer->firstReferences, 1);
    EXPECT_EQ(pointer->lastReleases, 0);

    pointer.reset();
    EXPECT_EQ(pointer, nullptr);
    // The last release found a new owner and spared the object; releasing that owner deletes it.
    EXPECT_EQ(rescuer, watch.get());
    rescuer.reset();
    EXPECT_FALSE(watch);
}

TEST(IntrusiveSmartPointer, DestructorMayPinItsOwnObject)
{
    struct SelfPinning final : ReferenceCounter {
        explicit SelfPinning(int& counter) : destructions(counter) {}
        ~SelfPinning()
        {
            // Raises the count and drops it to zero again during destruction, which must not start
            // a second delete.
            const TIntrusiveSmartPointer<SelfPinning> pin(this);
            ++destructions;
        }
        int& destructions;
    };
    int destructions = 0;
    makeIntrusive<SelfPinning>(destructions).reset();
    EXPECT_EQ(destructions, 1);
}

TEST(Handle, RunsTheActionsAtTheEndsAndNeverDeletes)
{
    Counted object;
    {
        Handle<Counted> first(&object);
        const Handle<Counted> second = first;
        first.reset();
        EXPECT_EQ(object.lastReleases, 0);
    }
    EXPECT_EQ(object.firstReferences, 1);
    EXPECT_EQ(object.lastReleases, 1);
}

TEST(WeakRef, IsNotFooledByAReusedAddress)
{
    auto* first = new Piece;
    // Kept as a number, because the pointer's value may not be used after the delete.
    const auto address = reinterpret_cast<std::uintptr_t>(first);
    const WeakRef<Piece> stale = first;
    delete first;

    const auto second = std::make_unique<Piece>();
    // The test means something only if the freed block is handed out again at the same address.
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(second.get()), address);
    EXPECT_EQ(WeakRef(second.get()).get(), second.get());
    EXPECT_EQ(stale.get(), nullptr);
}

TEST(WeakRef, RevokingEndsLaterHandlesTooButNotThoseOfCopies)
{
    std::vector<Piece> pieces(5000);
    std::vector<WeakRef<Piece>> handles;
    for (Piece& piece : pieces)
        handles.emplace_back(&piece);

    Piece copy = pieces[0];
    pieces[0].revokeWeakRefs();
    EXPECT_FALSE(handles[0]);
    // Even a handle made after the revocation is empty, while the copy is tracked on its own.
    EXPECT_FALSE(WeakRef(&pieces[0]));
    EXPECT_EQ(WeakRef(&copy).get(), &copy);
    for (std::size_t i = 1; i < pieces.size(); ++i)
        ASSERT_EQ(handles[i].get(), &pieces[i]);
}

TEST(ObjectPool, GrowsByItsStepAndThenStopsAllocating)
{
    ObjectPool pool(32, 0, 4);
    EXPECT_EQ(pool.getTotal(), 0u);
    const test::AllocationCounter cold;
    void* highest = pool.allocate();
    EXPECT_EQ(pool.getTotal(), 4u);
    EXPECT_GT(cold.getCount(), 0u);

    const test::AllocationCounter warm;
    void* next = pool.allocate();
    // The block released last is the next to go out. Fresh blocks come from the upper end of the
    // chunk first, so next lies below highest.
    pool.release(highest);
    EXPECT_EQ(pool.allocate(), highest);
    EXPECT_LT(next, highest);
    EXPECT_EQ(warm.getCount(), 0u);
}

TEST(ObjectPool, PreparesARunOfBlocksInRisingAddressOrder)
{
    constexpr std::size_t kBlockSize = 32;
    ObjectPool pool(kBlockSize, 6, 2);
    std::vector<void*> blocks(6);
    for (void*& block : blocks)
        block = pool.allocate();
    // Released out of order, so that the sorted addresses below are the work of prepareRun.
    for (const std::size_t i : {3, 0, 5, 1})
        pool.release(blocks[i]);

    // Four blocks are free; the other four come in one chunk.
    pool.prepareRun(8);
    EXPECT_EQ(pool.getTotal(), 10u);
    std::vector<std::byte*> run(8);
    for (std::byte*& block : run)
        block = static_cast<std::byte*>(pool.allocate());
    // std::less orders pointers into different chunks too, for which a plain < is unspecified.
    EXPECT_TRUE(std::ranges::is_sorted(run, std::less<>()));
    std::vector<std::byte*> grown;
    for (std::byte* block : run) {
        if (std::ranges::find(blocks, block) == blocks.end())
            grown.push_back(block);
    }
    // A distance of one block size between the new blocks shows a single chunk of 4, not two steps
    // of 2.
    ASSERT_EQ(grown.size(), 4u);
    for (std::size_t i = 1; i < grown.size(); ++i)
        EXPECT_EQ(grown[i] - grown[i - 1], std::ptrdiff_t{kBlockSize});

    for (void* block : run)
        pool.release(block);
    // These two stayed out all along; with the run's 8 they make up the total of 10.
    for (const std::size_t i : {2, 4})
        pool.release(blocks[i]);
}

TEST(ObjectPool, OtherThreadsUseTheHeapAndTheirBlocksMayJoinTheList)
{
    ObjectPool pool(32, 1, 1);
    void* foreign = nullptr;
    std::thread([&] {
        pool.release(pool.allocate());
        foreign = pool.allocate();
    }).join();

    // Takes the pool's single block, so that the foreign one is alone in the list after its
    // release.
    EXPECT_NE(pool.allocate(), foreign);
    pool.release(foreign);
    EXPECT_EQ(pool.allocate(), foreign);
    // The heap block joined the list but is not counted.
    EXPECT_EQ(pool.getTotal(), 1u);
    pool.release(foreign);
}

TEST(Exception, TellsItsMessageToAGenericCatch)
{
    // The reference keeps the temporary alive, and what() is reached through the base class.
    const std::exception& exception = Exception("IO", "the cause");
    EXPECT_STREQ(exception.what(), "the cause");
}

} // namespace
} // namespace kro::tools
