#pragma once

#include <cassert>
#include <cstddef>
#include <vector>

namespace kro::tools {

/// True on the thread that ran static initialisation.
[[nodiscard]] bool isMainThread();

/// A free list of equally sized blocks, which keeps its memory for as long as it lives.
///
/// Only the main thread uses the list, without a lock; other threads get and return ordinary heap blocks. So a block
/// that the main thread took must also be released there.
class ObjectPool {
public:
    ObjectPool(std::size_t blockSize, std::size_t initialBlocks, std::size_t growthStep);
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;
    ~ObjectPool();

    [[nodiscard]] void* allocate();
    void release(void* block);

    /// For objects that are walked in the order in which they are made: the next `count` allocations on the main
    /// thread take blocks in rising address order, and what the free list lacks comes in one chunk.
    void prepareRun(std::size_t count);

    [[nodiscard]] std::size_t getTotal() const { return m_total; }
    /// The pieces of memory that the blocks lie in, each taken from the heap at once.
    [[nodiscard]] std::size_t getChunkCount() const { return m_chunks.size(); }

private:
    void grow(std::size_t blocks);
    [[nodiscard]] bool owns(const void* block) const;

    struct Chunk {
        std::byte* begin;
        std::size_t size;
    };

    std::size_t m_blockSize;
    std::size_t m_growthStep;
    std::size_t m_total = 0;
    std::vector<Chunk> m_chunks;
    std::vector<void*> m_free;
};

/// Makes `new T` and `delete` use a pool of T's own: `class Decal final : public Pooled<Decal, 600, 50>`.
template <class T, std::size_t kInitialBlocks, std::size_t kGrowthStep>
class Pooled {
public:
    // A class derived from T does not fit T's blocks and goes to the heap.
    static void* operator new(std::size_t size)
    {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        return size == sizeof(T) ? getPool().allocate() : ::operator new(size);
    }

    static void operator delete(void* block, std::size_t size)
    {
        if (size == sizeof(T))
            getPool().release(block);
        else
            ::operator delete(block);
    }

    [[nodiscard]] static ObjectPool& getPool()
    {
        // Never destroyed: another static's destructor may still release an object.
        static ObjectPool& pool = *new ObjectPool(sizeof(T), kInitialBlocks, kGrowthStep);
        return pool;
    }
};

} // namespace kro::tools
