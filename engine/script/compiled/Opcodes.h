#pragma once

// The instruction set of compiled scripts, as far as checking them needs it.

#include "engine/script/compiled/Prototype.h"

namespace kro::script::compiled {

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

/// Follows every path through a function whose operands are in range: none may leave the code, all that meet must be
/// inside the same number of try blocks, and elements may only be appended to an array literal.
[[nodiscard]] bool hasSoundFlow(const Prototype& function);

} // namespace kro::script::compiled
