/*
 * Tests packages, which are text files with one resource name per line, loaded and released as a
 * group. Each test writes its package file to a temporary folder and uses the probes to see which
 * items load. Completions are counted by a shared callback, which is expected to run during an
 * update, once per finished package at most.
 */
#include "engine/resource/ResourcePackage.h"

#include "tests/io/support/TempFileSystem.h"
#include "tests/resource/Probe.h"

namespace kro::resource {
namespace {

using Lines = std::vector<std::string>;

class ResourcePackageTest : public ResourceFixture {
protected:
    tools::TIntrusiveSmartPointer<ResourcePackage> makePackage(std::string_view text)
    {
        m_files.write("package.txt", text);
        return tools::makeIntrusive<ResourcePackage>("package.txt");
    }

    test::TempFileSystem m_files;
    int m_completions = 0;
    const ResourcePackage::Callback m_count = [this](ResourcePackage&) { ++m_completions; };
};

TEST_F(ResourcePackageTest, EveryLineIsAnItem)
{
    // In the last case the text is two characters longer than the limit. The x's and the line
    // break take 4194302 of the 4194303, so just the "a" of "abc" is read.
    constexpr std::size_t kLimitBytes = 4194303;
    // One carriage return before a line break is dropped, further ones and spaces stay, an empty
    // line is an empty item, and a zero byte ends the text.
    const std::pair<std::string, Lines> cases[] = {
        {"a.png\r\nb.wav\r\n", {"a.png", "b.wav"}},
        {"a.png\nb.wav", {"a.png", "b.wav"}},
        {" a \r\r\n\n", {" a \r", ""}},
        {std::string("a\nb\0c\nd", 7), {"a", "b"}},
        {"", {}},
        {std::string(kLimitBytes - 2, 'x') + "\nabc", {std::string(kLimitBytes - 2, 'x'), "a"}},
    };
    for (const auto& [text, items] : cases)
        EXPECT_TRUE(makePackage(text)->getItems() == items) << text.substr(0, 20);

    EXPECT_TRUE(ResourcePackage("missing.txt").getItems().empty());
    EXPECT_EQ(m_log.take("Unable to open file \"missing.txt\""), 1u);
}

TEST_F(ResourcePackageTest, CountsNewLoadedQueuedAndRepeatedItems)
{
    const auto loaded = m_manager->get<Probe>("loaded.res");
    const auto queued = m_manager->getInBackground(request("queued.res", LoadMode::NoLoad));
    const auto package = makePackage("new.res\nloaded.res\nqueued.res\nnew.res\n");

    package->load(m_count);
    package->load(m_count);
    EXPECT_EQ(m_completions, 0);
    ASSERT_TRUE(updateUntil([&] { return m_completions > 0; }));
    m_manager->update();
    // Two loads and a further update still give a single completion, although new.res is listed
    // twice.
    EXPECT_EQ(m_completions, 1);
    EXPECT_TRUE(queued->isLoaded());
    // One reference is this test's handle and the other the package's; the second load added none.
    EXPECT_EQ(loaded->getReferenceCount(), 2);
    EXPECT_EQ(m_log.take("Started loading Resource Package \"package.txt\"."), 1u);

    package->unload();
    // loaded.res and queued.res survive through the test's own handles, while new.res goes with
    // the package.
    EXPECT_TRUE(updateUntil([] { return Probe::s_livingCount == 2; }));
}

TEST_F(ResourcePackageTest, NeverCompletesWhenEmptyFailedOrUnloaded)
{
    const auto held = m_manager->get<Probe>("held.res");
    const auto empty = makePackage("");
    empty->load(m_count);
    // The package is a temporary and is gone before the update, so its callback must not run even
    // though held.res is loaded.
    makePackage("held.res")->load(m_count);

    // The first load's count must not make up for the item that fails.
    const auto failing = makePackage("held.res\nbroken.res");
    failing->load(m_count);
    failing->unload();
    failing->load(m_count);

    m_manager->update();
    EXPECT_EQ(m_completions, 0);
    EXPECT_GT(m_log.take("Failed to load: broken.res"), 0u);
}

TEST_F(ResourcePackageTest, CallbackMayReleaseThePackage)
{
    // The callback drops the last reference while the package is still calling it, so the package
    // must not need its own members afterwards.
    auto package = makePackage("a.res\nb.res");
    package->load([&](ResourcePackage&) { package.reset(); });
    m_manager->update();
    EXPECT_FALSE(package);
}

} // namespace
} // namespace kro::resource
