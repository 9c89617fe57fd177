#include "engine/script/compiled/Prototype.h"

#include <algorithm>

namespace kro::script::compiled {

namespace {

// clang-format off
enum class Opcode : std::uint8_t {
    Line, Load, LoadInt, LoadFloat, DoubleLoad, TailCall, Call, PrepareCall, PrepareCallByLiteral, GetByLiteral,
    Move, NewSlot, Delete, Set, Get, Equal, NotEqual, Add, Subtract, Multiply, Divide, Modulo, Bitwise, Return,
    LoadNulls, LoadRoot, LoadBool, DoubleMove, Jump, JumpOnComparison, JumpIfFalse, SetCapture, GetCapture, NewObject,
    AppendToArray, CompoundArithmetic, Increment, IncrementLocal, PostIncrement, PostIncrementLocal, Compare, Exists,
    InstanceOf, And, Or, Negate, Not, BitwiseNot, Closure, Yield, Resume, ForEach, PostForEach, Clone, TypeOf,
    PushTrap, PopTrap, Throw, NewSlotWithAttributes, GetBase, Close
};
// clang-format on

enum class NewObjectKind : std::uint8_t { Table, Array, Class };
enum class AppendSource : std::uint8_t { Register, Literal, Integer, Float, Bool };

constexpr std::int64_t kMaxRegisters = 256;
/// In place of a register: no target, no value or no attributes.
constexpr std::int32_t kNone = 0xFF;
constexpr std::int32_t kNoBaseClass = -1;
constexpr std::uint8_t kHasAttributes = 0x01;
/// The register that holds the object of a compound assignment shares an argument with the one that holds the value.
constexpr int kObjectRegisterShift = 16;
constexpr std::int32_t kValueRegisterMask = 0xFFFF;
/// The key, the value and the iterator.
constexpr int kForEachRegisters = 3;

bool isIndex(std::int64_t index, const auto& sequence)
{
    return index >= 0 && index < std::ssize(sequence);
}

bool isString(const Literal& literal)
{
    return literal.kind == Literal::Kind::String;
}

/// Checks one function.
class Checker {
public:
    explicit Checker(const Prototype& function) : m_function(function) {}

    [[nodiscard]] bool isSound() const
    {
        const auto fits = [this](const auto& element) { return this->isSound(element); };
        return hasSoundSignature() && std::ranges::all_of(m_function.locals, fits) &&
               std::ranges::all_of(m_function.instructions, fits) && hasSoundFlow() &&
               std::ranges::all_of(m_function.functions, fits);
    }

private:
    [[nodiscard]] bool areRegisters(auto... index) const
    {
        return ((std::int64_t{index} >= 0 && index < m_function.registerCount) && ...);
    }

    [[nodiscard]] bool isRegisterOrNone(std::int32_t index) const { return index == kNone || areRegisters(index); }
    [[nodiscard]] bool isLiteral(std::int32_t index) const { return isIndex(index, m_function.literals); }

    [[nodiscard]] bool hasSoundSignature() const
    {
        // The first parameter is `this`; a variadic function has one more for its array.
        const std::int64_t count = std::ssize(m_function.parameters);
        const std::int64_t required = 1 + (m_function.isVariadic ? 1 : 0) + std::ssize(m_function.defaultParameters);
        return required <= count && count <= m_function.registerCount && m_function.registerCount <= kMaxRegisters &&
               m_function.isGenerator <= 1 && !m_function.lines.empty();
    }

    [[nodiscard]] bool isSound(const LocalVariable& local) const
    {
        return isString(local.name) && areRegisters(local.registerIndex);
    }

    [[nodiscard]] bool isSound(const Capture& capture) const
    {
        if (capture.index.kind != Literal::Kind::Integer || !isString(capture.name))
            return false;
        return capture.isInherited == 1 ? isIndex(capture.index.number, m_function.captures)
                                        : capture.isInherited == 0 && areRegisters(capture.index.number);
    }

    [[nodiscard]] bool isSound(const Prototype& nested) const
    {
        return std::ranges::all_of(nested.captures, [this](const Capture& capture) { return isSound(capture); }) &&
               std::ranges::all_of(nested.defaultParameters, [this](auto index) { return areRegisters(index); }) &&
               Checker(nested).isSound();
    }

    [[nodiscard]] bool isSoundNewObject(const Instruction& instruction) const
    {
        const auto kind = static_cast<NewObjectKind>(instruction.arg3);
        if (kind == NewObjectKind::Class)
            return (instruction.arg1 == kNoBaseClass || areRegisters(instruction.arg1)) &&
                   isRegisterOrNone(instruction.arg2);
        // Room is reserved for the elements, and it takes an instruction to add each.
        return kind < NewObjectKind::Class && isIndex(instruction.arg1, m_function.instructions);
    }

    [[nodiscard]] bool isSoundAppend(const Instruction& instruction) const
    {
        const auto source = static_cast<AppendSource>(instruction.arg2);
        if (source == AppendSource::Register)
            return areRegisters(instruction.arg1);
        return source == AppendSource::Literal ? isLiteral(instruction.arg1) : source <= AppendSource::Bool;
    }

    [[nodiscard]] bool isSound(const Instruction& instruction) const
    {
        const auto [b, opcode, a, c, d] = instruction;
        using enum Opcode;
        // clang-format off
        switch (static_cast<Opcode>(opcode)) {
        case Line: case Jump: case PopTrap:
            return true;
        case LoadInt: case LoadFloat: case LoadRoot: case LoadBool: case JumpIfFalse: case PostForEach: case PushTrap:
        case Throw: case GetBase:
            return areRegisters(a);
        case Move: case Negate: case Not: case BitwiseNot: case Resume: case Clone: case TypeOf:
        case PostIncrementLocal:
            return areRegisters(a, b);
        case JumpOnComparison: case And: case Or:
            return areRegisters(a, c);
        case Delete: case Get: case Add: case Subtract: case Multiply: case Divide: case Modulo: case Bitwise:
        case Increment: case PostIncrement: case Compare: case Exists: case InstanceOf:
            return areRegisters(a, b, c);
        case PrepareCall: case DoubleMove:
            return areRegisters(a, b, c, d);
        case NewSlot: case Set:
            return isRegisterOrNone(a) && areRegisters(b, c, d);
        case TailCall: case Call:
            return isRegisterOrNone(a) && d > 0 && areRegisters(b, c, c + d - 1);
        case Equal: case NotEqual:
            return areRegisters(a, c) && (d != 0 ? isLiteral(b) : areRegisters(b));
        case IncrementLocal:        return areRegisters(b);
        case Close:                 return b >= 0 && b <= m_function.registerCount;
        case Load:                  return areRegisters(a) && isLiteral(b);
        case DoubleLoad:            return areRegisters(a, c) && isLiteral(b) && isLiteral(d);
        case GetByLiteral:          return areRegisters(a, c) && isLiteral(b);
        case PrepareCallByLiteral:  return areRegisters(a, c, d) && isLiteral(b);
        case LoadNulls:             return b >= 0 && areRegisters(a + std::int64_t{b} - 1);
        case GetCapture:            return areRegisters(a) && isIndex(b, m_function.captures);
        case SetCapture:            return isRegisterOrNone(a) && areRegisters(c) && isIndex(b, m_function.captures);
        case Closure:               return areRegisters(a) && isIndex(b, m_function.functions);
        case NewObject:             return areRegisters(a) && isSoundNewObject(instruction);
        case AppendToArray:         return areRegisters(a) && isSoundAppend(instruction);
        case CompoundArithmetic:    return areRegisters(a, c, b >> kObjectRegisterShift, b & kValueRegisterMask);
        case ForEach:               return areRegisters(a, c + kForEachRegisters - 1);
        case NewSlotWithAttributes: return areRegisters(b, c, d, (a & kHasAttributes) ? c - 1 : c);
        case Return:                return a == kNone || areRegisters(b);
        case Yield:
            return m_function.isGenerator && c <= m_function.registerCount &&
                   ((a == kNone && b == kNone) || areRegisters(b));
        }
        // clang-format on
        return false;
    }

    /// Follows every path: none may leave the code, and all that meet must be inside the same number of try blocks.
    [[nodiscard]] bool hasSoundFlow() const
    {
        constexpr std::int64_t kUnreached = -1;
        std::vector<std::int64_t> trapsAt(m_function.instructions.size(), kUnreached);
        std::vector<std::int64_t> pending;
        const auto reach = [&](std::int64_t index, std::int64_t traps) {
            if (!isIndex(index, trapsAt) || traps < 0)
                return false;
            if (trapsAt[index] == kUnreached) {
                trapsAt[index] = traps;
                pending.push_back(index);
            }
            return trapsAt[index] == traps;
        };

        bool isSoundSoFar = reach(0, 0);
        while (isSoundSoFar && !pending.empty()) {
            const std::int64_t index = pending.back();
            pending.pop_back();
            isSoundSoFar = reachSuccessors(index, trapsAt[index], reach);
        }
        return isSoundSoFar;
    }

    [[nodiscard]] bool reachSuccessors(std::int64_t index, std::int64_t traps, const auto& reach) const
    {
        const Instruction& instruction = m_function.instructions[index];
        const std::int64_t next = index + 1;
        const std::int64_t target = next + instruction.arg1;
        using enum Opcode;
        // clang-format off
        switch (static_cast<Opcode>(instruction.opcode)) {
        case Return:      return traps == 0;
        case Throw:       return true;
        case Jump:        return reach(target, traps);
        case PushTrap:    return reach(next, traps + 1) && reach(target, traps);
        case PopTrap:     return reach(next, traps - instruction.arg0);
        case ForEach:     return reach(next, traps) && reach(next + 1, traps) && reach(target, traps);
        case PostForEach: return reach(next, traps) && reach(target - 1, traps);
        case JumpOnComparison: case JumpIfFalse: case And: case Or:
            return reach(next, traps) && reach(target, traps);
        default:
            return reach(next, traps);
        }
        // clang-format on
    }

    const Prototype& m_function;
};

} // namespace

bool isSound(const Prototype& program)
{
    return program.captures.empty() && program.defaultParameters.empty() && Checker(program).isSound();
}

} // namespace kro::script::compiled
