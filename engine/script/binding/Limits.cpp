// What keeps a runaway script from taking all the memory or all the native stack.

#include "engine/script/binding/Internals.h"
#include "engine/tools/CriticalError.h"

#include <cstdlib>

namespace kro::script::detail {

namespace {

constexpr std::int64_t kMaxMemoryBytes = std::int64_t{4} << 30;
/// Several hundred levels of brackets, or a chain of thousands of `else if`.
constexpr std::uintptr_t kMaxCompilerStackBytes = 2 << 20;

/// Signed, so that a block freed with too large a size cannot look like exhaustion.
std::int64_t s_usedBytes = 0;

std::uintptr_t getStackPosition()
{
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

/// The compiler recurses without a limit, but asks for every character, and so can be told that the text has ended.
struct SourceFeed {
    static SQInteger next(SQUserPointer self)
    {
        SourceFeed& feed = *static_cast<SourceFeed*>(self);
        feed.isTooDeep |= feed.stackStart - getStackPosition() > kMaxCompilerStackBytes;
        return feed.isTooDeep || feed.position == feed.source.size() ? 0 : feed.source[feed.position++];
    }

    std::string_view source;
    std::uintptr_t stackStart;
    std::size_t position = 0;
    bool isTooDeep = false;
};

void checkCallDepth(HSQUIRRELVM thread)
{
    SQStackInfos frame;
    if (!thread || SQ_FAILED(sq_stackinfos(thread, kMaxCallDepth, &frame)))
        return;
    // The innermost frame is only just being made.
    sq_stackinfos(thread, 1, &frame);
    raiseCriticalError(tools::concat("Endless recursion in script file \"", frame.source ? frame.source : "",
                                     "\" - Line: ", frame.line, "."));
}

/// The machine grows a stack by a few slots at a time, so large blocks are given room for many such steps.
SQUnsignedInteger capacityFor(SQUnsignedInteger size)
{
    constexpr SQUnsignedInteger kStepBytes = 64 << 10;
    return size < kStepBytes ? size : size | (kStepBytes - 1);
}

void* allocate(void* block, SQUnsignedInteger oldSize, SQUnsignedInteger size)
{
    s_usedBytes -= static_cast<std::int64_t>(oldSize);
    void* result = nullptr;
    if (std::cmp_less_equal(size, kMaxMemoryBytes - s_usedBytes)) {
        const SQUnsignedInteger capacity = capacityFor(size);
        if (!block)
            result = std::malloc(capacity);
        else
            result = capacity == capacityFor(oldSize) ? block : std::realloc(block, capacity);
    }
    if (!result && size != 0)
        raiseCriticalError("Failed to execute script. Reason: Out of memory.");
    s_usedBytes += static_cast<std::int64_t>(size);
    return result;
}

} // namespace

SQRESULT compileSource(HSQUIRRELVM vm, std::string_view source, const std::string& sourceName)
{
    SourceFeed feed{source, getStackPosition()};
    const SQRESULT result = sq_compile(vm, SourceFeed::next, &feed, sourceName.c_str(), SQTrue);
    return feed.isTooDeep ? sq_throwerror(vm, "the source is nested too deeply") : result;
}

} // namespace kro::script::detail

// The three memory functions that the machine lets its host replace. It cannot be told of a failure, nor can a running
// script be stopped from outside, so all that is left is to end in order and say why.

[[gnu::used, gnu::visibility("default")]] void* sq_vm_malloc(SQUnsignedInteger size)
{
    return kro::script::detail::allocate(nullptr, 0, size);
}

[[gnu::used, gnu::visibility("default")]] void* sq_vm_realloc(void* block, SQUnsignedInteger oldSize,
                                                              SQUnsignedInteger size)
{
    using namespace kro::script::detail;

    // Every call takes a stack slot, so only a block this large can be the stack of a script that is too deep.
    if (size >= kMaxCallDepth * sizeof(HSQOBJECT)) {
        checkCallDepth(s_vm);
        for (HSQUIRRELVM coroutine : s_runningCoroutines)
            checkCallDepth(coroutine);
    }
    return allocate(block, oldSize, size);
}

[[gnu::used, gnu::visibility("default")]] void sq_vm_free(void* block, SQUnsignedInteger size)
{
    kro::script::detail::s_usedBytes -= static_cast<std::int64_t>(size);
    std::free(block);
}
