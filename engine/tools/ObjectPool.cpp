/*
 * Serves equally sized blocks to the main thread from chunks through a last-in, first-out list,
 * and sends other threads to the heap. The calling thread alone decides the path, in allocation as
 * in release. Chunks go back to the heap only in the destructor.
 */
#include "engine/tools/ObjectPool.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <functional>
#include <thread>

namespace kro::tools {
namespace {

// A function, so that it is also right when another file's static initialiser asks first.
std::thread::id mainThreadId()
{
    static const std::thread::id id = std::this_thread::get_id();
    return id;
}

// Forces the id to be taken during static initialisation, even if nobody asks until later.
[[maybe_unused]] const std::thread::id s_takenAtStart = mainThreadId();

} // namespace

bool isMainThread()
{
    static thread_local const bool isMain = std::this_thread::get_id() == mainThreadId();
    return isMain;
}

ObjectPool::ObjectPool(std::size_t blockSize, std::size_t initialBlocks, std::size_t growthStep)
    : m_blockSize(blockSize)
    , m_growthStep(growthStep)
{
    assert(growthStep > 0);
    if (initialBlocks > 0)
        grow(initialBlocks);
}

ObjectPool::~ObjectPool()
{
    // A heap block from another thread joins the list when the main thread releases it. It lies in
    // no chunk, so it is deleted singly.
    for (void* block : m_free) {
        if (!owns(block))
            ::operator delete(block);
    }
    for (const Chunk& chunk : m_chunks)
        ::operator delete(chunk.begin);
}

void* ObjectPool::allocate()
{
    if (!isMainThread())
        return ::operator new(m_blockSize);

    if (m_free.empty())
        grow(m_growthStep);
    void* block = m_free.back();
    m_free.pop_back();
    ASAN_UNPOISON_MEMORY_REGION(block, m_blockSize);
    return block;
}

void ObjectPool::release(void* block)
{
    if (!isMainThread()) {
        ::operator delete(block);
        return;
    }
    ASAN_POISON_MEMORY_REGION(block, m_blockSize);
    m_free.push_back(block);
}

void ObjectPool::prepareRun(std::size_t count)
{
    if (!isMainThread() || count == 0)
        return;
    // With 30 blocks free and a count of 100, this adds one chunk of 70.
    if (m_free.size() < count)
        grow(count - m_free.size());
    // The list is taken from its end.
    std::ranges::sort(m_free, std::greater<>());
}

void ObjectPool::grow(std::size_t blocks)
{
    const std::size_t size = blocks * m_blockSize;
    const Chunk& chunk = m_chunks.emplace_back(Chunk{static_cast<std::byte*>(::operator new(size)), size});
    ASAN_POISON_MEMORY_REGION(chunk.begin, size);

    m_total += blocks;
    // With room for every block, releasing one never allocates.
    if (m_free.capacity() < m_total)
        m_free.reserve(m_total * 2);
    // Pushed in rising order, so without prepareRun a fresh chunk is handed out from its highest
    // block down.
    for (std::size_t offset = 0; offset < size; offset += m_blockSize)
        m_free.push_back(chunk.begin + offset);
}

bool ObjectPool::owns(const void* block) const
{
    // Orders pointers into unrelated allocations, which the built-in `<` does not guarantee.
    constexpr std::less<const void*> isBefore;
    return std::ranges::any_of(m_chunks, [&](const Chunk& chunk) {
        return !isBefore(block, chunk.begin) && isBefore(block, chunk.begin + chunk.size);
    });
}

} // namespace kro::tools
