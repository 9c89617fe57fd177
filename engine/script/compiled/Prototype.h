#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kro::script::compiled {

struct Literal {
    /// The values are those of the stream.
    enum class Kind : std::uint32_t {
        Null = 0x01000001,
        Integer = 0x05000002,
        Float = 0x05000004,
        Bool = 0x01000008,
        String = 0x08000010,
    };

    Kind kind = Kind::Null;
    /// Also holds a bool.
    std::int64_t number = 0;
    float real = 0;
    std::string text;
};

/// Laid out as in the stream.
struct Instruction {
    std::int32_t arg1;
    std::uint8_t opcode;
    std::uint8_t arg0;
    std::uint8_t arg2;
    std::uint8_t arg3;
};

/// A variable that a function captures from the one around it.
struct Capture {
    /// 0 for a register of that function, 1 for one of its own captures.
    std::int64_t isInherited = 0;
    Literal index;
    Literal name;
};

struct LocalVariable {
    Literal name;
    std::int64_t registerIndex = 0;
    std::int64_t firstInstruction = 0;
    std::int64_t lastInstruction = 0;
};

struct LineStart {
    std::int64_t line = 0;
    std::int64_t instruction = 0;
};

/// One compiled function, whatever the width of the stream's integers.
struct Prototype {
    Literal sourceName;
    Literal name;
    std::vector<Literal> literals;
    std::vector<Literal> parameters;
    std::vector<Capture> captures;
    std::vector<LocalVariable> locals;
    std::vector<LineStart> lines;
    /// Registers of the function around it.
    std::vector<std::int64_t> defaultParameters;
    std::vector<Instruction> instructions;
    std::vector<Prototype> functions;
    std::int64_t registerCount = 0;
    std::uint8_t isGenerator = 0;
    std::int64_t isVariadic = 0;
};

/// Whether every index in a program stays inside what it indexes, and its flow is sound. This finds damage; it does
/// not make a forged program safe to run.
[[nodiscard]] bool isSound(const Prototype& program);

} // namespace kro::script::compiled
