/*
 * Converts compiled programs between the machine's closure stream with 64-bit integers and the
 * stored one with 32-bit integers. Both directions take the same path: parse reads the bytes into
 * a Prototype, isSound judges it, and a Writer of the other width produces a new stream. The
 * transfer functions serve reading and writing alike, so the order of their statements is the
 * format itself. Damage is reported by exceptions, which end the conversion before the machine is
 * given anything to load.
 */
#include "engine/script/compiled/ClosureStream.h"

#include "engine/script/ScriptException.h"
#include "engine/script/binding/Machine.h"
#include "engine/script/compiled/Prototype.h"

#include <bit>
#include <cstring>
#include <utility>

namespace kro::script {

namespace {

using namespace compiled;

// Numbers are copied byte for byte in both directions, so the machine's byte order is that of the
// file.
static_assert(std::endian::native == std::endian::little);

using StoredInteger = std::int32_t;
using MachineInteger = std::int64_t;

constexpr std::uint16_t kStreamTag = 0xFAFA;
constexpr std::uint32_t kHeadTag = 0x53514952; // SQIR
constexpr std::uint32_t kPartTag = 0x50415254; // PART
constexpr std::uint32_t kTailTag = 0x5441494C; // TAIL

/// Far beyond any real script. Reading, checking and freeing all recurse into nested functions.
constexpr int kMaxNesting = 200;

[[noreturn]] void throwDamaged()
{
    throwError("invalid or corrupted closure stream");
}

// Takes a stream apart from front to back. `Integer` is the width of integers in the stream, while
// the Prototype holds 64 bits either way. The stream is only viewed and must outlive the reader.
template <class Integer>
class Reader {
public:
    explicit Reader(std::string_view stream) : m_rest(stream) {}

    template <class T>
    void raw(T& value)
    {
        // A value may start at any offset, so it is copied instead of being read through a
        // pointer, which would need alignment.
        std::memcpy(&value, take(sizeof value).data(), sizeof value);
    }

    void tag(std::uint32_t expected)
    {
        std::uint32_t found;
        raw(found);
        if (found != expected)
            throwDamaged();
    }

    void integer(std::int64_t& value)
    {
        Integer found;
        raw(found);
        // Widening keeps the sign: a stored 32-bit -1 is -1 in 64 bits too.
        value = found;
    }

    /// Whatever is counted takes bytes of the stream, so together the counts cannot exceed its length.
    template <class Sequence>
    void count(Sequence& sequence)
    {
        std::int64_t size;
        integer(size);
        // Checked before the resize, so a forged count cannot demand huge memory. In a stream of
        // 100 bytes a count of 60 leaves 40, and a following count of 50 throws.
        if (size < 0 || std::cmp_greater(size, m_unclaimedBytes))
            throwDamaged();
        m_unclaimedBytes -= static_cast<std::size_t>(size);
        sequence.resize(static_cast<std::size_t>(size));
    }

    void text(std::string& value)
    {
        count(value);
        // count has already resized the string, so its size is the number of bytes to take.
        value = take(value.size());
    }

private:
    std::string_view take(std::size_t size)
    {
        if (size > m_rest.size())
            throwError("io error, the stream is truncated");
        const std::string_view taken = m_rest.substr(0, size);
        m_rest.remove_prefix(size);
        return taken;
    }

    std::string_view m_rest;
    // Initialised from m_rest, which therefore has to be declared first.
    std::size_t m_unclaimedBytes = m_rest.size();
};

// The counterpart of Reader, with the same method names so that transfer can use either. It only
// reads the values it is given.
template <class Integer>
struct Writer {
    template <class T>
    void raw(const T& value)
    {
        stream.append(reinterpret_cast<const char*>(&value), sizeof value);
    }

    void tag(std::uint32_t value) { raw(value); }

    void integer(std::int64_t value)
    {
        // Once false it stays false. The cut-off number is still written, 3000000000 as
        // -1294967296 in 32 bits, so an inexact stream must be thrown away.
        isExact &= std::in_range<Integer>(value);
        raw(static_cast<Integer>(value));
    }

    template <class Sequence>
    void count(const Sequence& sequence)
    {
        integer(std::ssize(sequence));
    }

    void text(const std::string& value)
    {
        count(value);
        stream += value;
    }

    std::string stream;
    bool isExact = true;
};

// The layout of the stream is written down once: `transfer` takes a Reader or a Writer.

void transfer(auto& stream, Literal& literal)
{
    stream.raw(literal.kind);
    switch (literal.kind) {
    case Literal::Kind::Null:
        return;
    case Literal::Kind::Integer:
    case Literal::Kind::Bool:
        return stream.integer(literal.number);
    case Literal::Kind::Float:
        return stream.raw(literal.real);
    case Literal::Kind::String:
        return stream.text(literal.text);
    }
    // Reached when a stream holds a kind that is none of the above.
    throwDamaged();
}

void transfer(auto& stream, Capture& capture)
{
    // The value is cleaned as it is read, so the Writer later meets one that fits: 0x700000001
    // becomes 1. Otherwise leftover padding could make saveClosure report an inexact program.
    stream.integer(capture.isInherited);
    // The machine writes a 32-bit enumeration together with the padding after it.
    capture.isInherited = static_cast<std::int32_t>(capture.isInherited);
    transfer(stream, capture.index);
    transfer(stream, capture.name);
}

void transfer(auto& stream, LocalVariable& local)
{
    transfer(stream, local.name);
    stream.integer(local.registerIndex);
    stream.integer(local.firstInstruction);
    stream.integer(local.lastInstruction);
}

void transfer(auto& stream, LineStart& start)
{
    stream.integer(start.line);
    stream.integer(start.instruction);
}

void transfer(auto& stream, std::int64_t& value)
{
    stream.integer(value);
}

void transfer(auto& stream, Instruction& instruction)
{
    // Instructions have the same size in both streams, so no integer width is involved.
    stream.raw(instruction);
}

// Handles as many elements as the sequence already has. When reading, transferFunction must have
// taken the count first.
void transferPart(auto& stream, auto& elements)
{
    stream.tag(kPartTag);
    for (auto& element : elements)
        transfer(stream, element);
}

void transferFunction(auto& stream, Prototype& function, int nesting)
{
    // The program itself is level 0, so level 200 is the last one accepted.
    if (nesting > kMaxNesting)
        throwError("functions are nested too deeply");

    stream.tag(kPartTag);
    transfer(stream, function.sourceName);
    transfer(stream, function.name);

    // All eight counts stand together ahead of the first element, and their order is part of the
    // format.
    stream.tag(kPartTag);
    stream.count(function.literals);
    stream.count(function.parameters);
    stream.count(function.captures);
    stream.count(function.locals);
    stream.count(function.lines);
    stream.count(function.defaultParameters);
    stream.count(function.instructions);
    stream.count(function.functions);

    transferPart(stream, function.literals);
    transferPart(stream, function.parameters);
    transferPart(stream, function.captures);
    transferPart(stream, function.locals);
    transferPart(stream, function.lines);
    transferPart(stream, function.defaultParameters);
    transferPart(stream, function.instructions);
    // Written out instead of using transferPart, because the nesting level has to be passed on.
    stream.tag(kPartTag);
    for (Prototype& nested : function.functions)
        transferFunction(stream, nested, nesting + 1);

    stream.integer(function.registerCount);
    // Keeps its own size in both streams, unlike its two neighbours, which follow the integer
    // width.
    stream.raw(function.isGenerator);
    stream.integer(function.isVariadic);
}

// Takes the stream's template apart to learn `Integer`, whose size belongs in the head.
template <template <class> class Stream, class Integer>
void transferProgram(Stream<Integer>& stream, Prototype& program)
{
    // A Reader overwrites the variable and a Writer leaves it alone, so the check below can fail
    // only when reading.
    std::uint16_t streamTag = kStreamTag;
    stream.raw(streamTag);
    if (streamTag != kStreamTag)
        throwError("invalid stream");

    stream.tag(kHeadTag);
    stream.tag(sizeof(char));
    // 4 in a stored stream and 8 in the machine's, so a stream of the wrong width is refused here.
    stream.tag(sizeof(Integer));
    stream.tag(sizeof(float));
    transferFunction(stream, program, 0);
    stream.tag(kTailTag);
}

template <class Integer>
Prototype parse(std::string_view stream)
{
    Reader<Integer> reader(stream);
    Prototype program;
    transferProgram(reader, program);
    return program;
}

} // namespace

std::optional<std::string> saveClosure(const Object& program)
{
    Prototype prototype = parse<MachineInteger>(Machine::instance().serialize(program));
    // Better to hear of it now than from a shipped file that does not load.
    if (!isSound(prototype))
        throwDamaged();
    Writer<StoredInteger> writer;
    transferProgram(writer, prototype);
    // Known only now, since any integer of the program may have been the one that did not fit.
    return writer.isExact ? std::optional(std::move(writer.stream)) : std::nullopt;
}

Object loadClosure(std::string_view stored)
{
    Prototype prototype = parse<StoredInteger>(stored);
    if (!isSound(prototype))
        throwDamaged();
    Writer<MachineInteger> writer;
    transferProgram(writer, prototype);
    // The machine gets the rebuilt stream, not the bytes of `stored`. isExact needs no look, as
    // 32-bit integers always fit 64 bits.
    return Machine::instance().deserialize(writer.stream);
}

} // namespace kro::script
