#include "engine/render/RenderQueue.h"

#include "engine/render/RenderTarget.h"
#include "tests/render/DrawingTest.h"
#include "tests/support/AllocationCounter.h"

#include <deque>
#include <numeric>

namespace kro::render {
namespace {

using namespace test;
using testing::ElementsAre;

class RenderQueueTest : public DrawingTest {
protected:
    /// Draws the pixel of its number and notes when it was asked to.
    struct Item {
        void writeVertices(Context& context)
        {
            order->push_back(number);
            context.addQuad(makePixel(number), node.textures.front());
            if (ends)
                ends->revokeWeakRefs();
        }

        int number;
        std::vector<int>* order;
        RenderNode node;
        /// A node that this one's writer takes out of the world, as a writer may.
        RenderNode* ends = nullptr;
    };

    RenderNode& add(std::int32_t depth, Context* context, std::uint32_t argument = 0)
    {
        Item& item = m_items.emplace_back();
        item.number = static_cast<int>(m_items.size() - 1);
        item.order = &m_order;
        item.node.setWriter<&Item::writeVertices>(item);
        item.node.depth = depth;
        item.node.argument = argument;
        item.node.vertexCount = 4;
        item.node.context = context;
        item.node.textures.front() = m_white;
        return item.node;
    }

    void fillQueue()
    {
        m_order.clear();
        m_queue.clear();
        for (Item& item : m_items)
            m_queue.push(item.node);
    }

    /// Returns the number of draw calls.
    std::uint64_t drawAll()
    {
        fillQueue();
        getRenderer().clearScreen();
        return countDrawCalls([this] { getRenderer().renderQueue(m_queue); });
    }

    ContextPointer m_other = makeContext("Other");
    std::deque<Item> m_items;
    std::vector<int> m_order;
    RenderQueue m_queue;
};

TEST_F(RenderQueueTest, DrawsHigherDepthThenHigherArgumentFirstAndKeepsTiesInOrder)
{
    EXPECT_EQ(drawAll(), 0U);
    for (const auto& [depth, argument] : {std::pair{5, 0}, {-1, 9}, {7, 0}, {5, 1}, {INT32_MIN, 0}, {5, 0}})
        add(depth, m_context.get(), argument);

    EXPECT_EQ(drawAll(), 1U);
    EXPECT_THAT(m_order, ElementsAre(2, 3, 0, 5, 1, 4));
    EXPECT_EQ(m_queue.getSize(), 6U);

    m_queue.setSortMode(SortMode::None);
    drawAll();
    EXPECT_THAT(m_order, ElementsAre(0, 1, 2, 3, 4, 5));
}

// A layer this full is sorted by counting keys rather than comparing them, over only the bits in which the keys
// differ; the order must be the same.
TEST_F(RenderQueueTest, SortsAFullLayerAsAFewNodesAndAfterSortingByMaterial)
{
    constexpr int kNodes = 3000;
    struct Layer {
        std::vector<std::int32_t> depths;
        std::uint32_t (*argument)(int number);
    };
    const std::array<Layer, 5> layers{{
        {{INT32_MAX, 300, 1, 0, -1, -300, INT32_MIN}, [](int n) { return n % 4 == 0 ? UINT32_MAX : n % 2U; }},
        // Sprites on the screen: a few hundred pixels about 0, which one digit holds.
        {{-340, -339, -1, 0, 1, 2, 339, 340}, [](int) { return 0U; }},
        // One bit more than a digit.
        {{0, 1, 2047, 2048, 4095}, [](int) { return 0U; }},
        // Only the lowest bit of the arguments tells them apart.
        {{7}, [](int n) { return n % 2U; }},
        // Distances of all 32 bits, the widest that are sorted by their places alone.
        {{-5}, [](int n) { return n % 3 == 0 ? UINT32_MAX : n % 5U; }},
    }};
    std::vector<int> expected(kNodes);
    for (const auto& [depths, argument] : layers) {
        m_items.clear();
        for (int number = 0; number < kNodes; ++number) {
            add(depths[number * 5 % depths.size()], number % 3 == 0 ? m_other.get() : m_context.get(),
                argument(number));
        }
        std::iota(expected.begin(), expected.end(), 0);
        std::ranges::stable_sort(expected, std::ranges::greater{}, [this](int number) {
            const RenderNode& node = m_items[number].node;
            return std::pair{node.depth, node.argument};
        });

        drawAll();
        EXPECT_EQ(m_order, expected) << "depths from " << depths.front();

        // Without a clear in between, the second sort starts from the material order.
        m_queue.setSortMode(SortMode::Context);
        drawAll();
        m_order.clear();
        m_queue.setSortMode(SortMode::Depth);
        getRenderer().renderQueue(m_queue);
        EXPECT_EQ(m_order, expected) << "depths from " << depths.front() << ", after the material order";
    }
}

TEST_F(RenderQueueTest, OrdersByTheKeysOfEachModeOneAfterTheOther)
{
    // Contexts and textures order by identity, so which is the higher is known only here.
    const auto byAddress = [](const void* a, const void* b) {
        return reinterpret_cast<std::uintptr_t>(a) < reinterpret_cast<std::uintptr_t>(b);
    };
    const auto [low, high] = std::minmax({m_context.get(), m_other.get()}, byAddress);
    const auto [dim, bright] = std::minmax({m_white, addTexture("black.png", {{2, 2}, kBlack})}, byAddress);
    struct Node {
        std::int32_t depth;
        std::uint32_t argument;
        Context* context;
        TextureResource* texture;
    };
    for (const auto& [depth, argument, context, texture] :
         {Node{1, 0, low, dim}, Node{1, 0, high, dim}, Node{1, 0, high, bright}, Node{2, 0, low, dim},
          Node{1, 1, low, bright}}) {
        add(depth, context, argument).textures.front() = texture;
    }

    const std::pair<SortMode, std::vector<int>> kCases[] = {
        {SortMode::DepthAndMaterial, {3, 4, 2, 1, 0}},
        {SortMode::Context, {1, 2, 4, 0, 3}},
        {SortMode::Texture, {4, 2, 0, 1, 3}},
        {SortMode::Depth, {3, 4, 0, 1, 2}},
        {SortMode::None, {0, 1, 2, 3, 4}},
    };
    for (const auto& [mode, expected] : kCases) {
        m_queue.setSortMode(mode);
        drawAll();
        EXPECT_EQ(m_order, expected) << static_cast<int>(mode);
    }
}

TEST_F(RenderQueueTest, MergesOnlyNeighboursOfOneContext)
{
    add(3, m_context.get());
    add(2, m_other.get());
    add(2, m_context.get());
    add(1, m_other.get());
    EXPECT_EQ(drawAll(), 4U);

    m_queue.setSortMode(SortMode::Context);
    EXPECT_EQ(drawAll(), 2U);
    m_items[0].node.endsBatch = true;
    EXPECT_EQ(drawAll(), 3U);
}

TEST_F(RenderQueueTest, SplitsAtTheNinthTextureAndAtFullStreams)
{
    for (int number = 0; number < 9; ++number)
        add(0, m_context.get()).textures.front() = addTexture(tools::concat(number, ".png"), {{1, 1}, kWhite});
    EXPECT_EQ(drawAll(), 2U);

    m_items.clear();
    for (int number = 0; number < 8191; ++number)
        add(0, m_context.get());
    EXPECT_EQ(drawAll(), 1U);
    add(0, m_context.get());
    EXPECT_EQ(drawAll(), 2U);
    EXPECT_EQ(countPixels(getRenderer().readScreen(), kWhite), 8192U);
}

TEST_F(RenderQueueTest, SkipsNodesThatAreGoneOrHaveNothingToDrawWith)
{
    const auto withoutProgram = tools::makeIntrusive<Context>("Bare");
    add(0, m_context.get());
    add(0, nullptr);
    add(0, withoutProgram.get());
    add(0, m_context.get());
    fillQueue();
    m_items.pop_back();

    EXPECT_EQ(countPixels(capture([this] { getRenderer().renderQueue(m_queue); }), kWhite), 1U);
    EXPECT_THAT(m_order, ElementsAre(0, 2));
}

TEST_F(RenderQueueTest, SkipsANodeThatAWriterBeforeItEndsOrThatEndedBeforeItCame)
{
    // Enough nodes for the walk to read ahead of the one that goes, and past it.
    constexpr int kNodes = 40;
    constexpr int kEnded = 20;
    for (int i = 0; i < kNodes; ++i)
        add(0, m_context.get());
    m_items[1].ends = &m_items[kEnded].node;
    drawAll();

    std::vector<int> drawn(kNodes);
    std::iota(drawn.begin(), drawn.end(), 0);
    drawn.erase(drawn.begin() + kEnded);
    EXPECT_EQ(m_order, drawn);

    // And one whose handles ended before it was pushed, while no writer ends anything.
    m_items[1].ends = nullptr;
    m_items[kEnded / 2].node.revokeWeakRefs();
    drawAll();
    drawn.erase(drawn.begin() + kEnded / 2);
    EXPECT_EQ(m_order, drawn);
}

TEST_F(RenderQueueTest, DrawsEachPassIntoItsTargetThroughTheQueuesCamera)
{
    const auto target = tools::makeIntrusive<RenderTarget>(RenderTarget::Sizing::FollowsWindow);
    target->clearOnBind = true;
    m_context->passes[0].target = target;
    m_context->passes[1].program = m_context->passes[0].program;
    FixedCamera camera;
    camera.position = {-128, -128};
    m_queue.setCamera(&camera);
    add(0, m_context.get());

    EXPECT_EQ(drawAll(), 2U);
    EXPECT_EQ(pixelAt(target->readImage(), 0, 0), kWhite);
    EXPECT_EQ(pixelAt(getRenderer().readScreen(), 0, 0), kWhite);
    EXPECT_EQ(countDrawCalls([this] { m_context->addQuad(makePixel(0), m_white); }), 1U) << "outside a queue";
}

TEST_F(RenderQueueTest, SteadyFrameAllocatesAndUploadsNothing)
{
    for (int number = 0; number < 1000; ++number)
        add(number % 7, number % 100 == 0 ? m_other.get() : m_context.get());
    drawAll();

    const std::uint64_t uploads = getRenderer().getStatistics().textureUploads;
    const AllocationCounter allocations;
    drawAll();
    EXPECT_EQ(allocations.getCount(), 0U);
    EXPECT_EQ(getRenderer().getStatistics().textureUploads, uploads);
}

} // namespace
} // namespace kro::render
