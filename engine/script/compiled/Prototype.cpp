/*
 * Decides whether the indices in a compiled program stay inside what they index, without changing
 * anything. The free `isSound` takes the outermost function and hands it to a Checker, which tests
 * the signature, the locals, the instructions, the flow and then the nested functions. Each nested
 * function gets a Checker of its own, so the check recurses as deep as functions are nested. The
 * first test that fails ends the whole check with false.
 */
#include "engine/script/compiled/Prototype.h"

#include "engine/script/compiled/Opcodes.h"

#include <algorithm>

namespace kro::script::compiled {

namespace {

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
        // The element's type selects the overload: local variable, instruction or nested function.
        const auto fits = [this](const auto& element) { return this->isSound(element); };
        // The order counts: `hasSoundFlow` expects operands that are in range, so it runs only
        // after every instruction has passed.
        return hasSoundSignature() && std::ranges::all_of(m_function.locals, fits) &&
               std::ranges::all_of(m_function.instructions, fits) && hasSoundFlow(m_function) &&
               std::ranges::all_of(m_function.functions, fits);
    }

private:
    // True when each argument is a register of this function; with a register count of 10, 0 to 9
    // pass, while -1 and 10 fail.
    [[nodiscard]] bool areRegisters(auto... index) const
    {
        return ((std::int64_t{index} >= 0 && index < m_function.registerCount) && ...);
    }

    // 255 passes whatever the register count, since it stands for the absence of a register.
    [[nodiscard]] bool isRegisterOrNone(std::int32_t index) const { return index == kNone || areRegisters(index); }
    [[nodiscard]] bool isLiteral(std::int32_t index) const { return isIndex(index, m_function.literals); }

    [[nodiscard]] bool hasSoundSignature() const
    {
        // The first parameter is `this`; a variadic function has one more for its array.
        const std::int64_t count = std::ssize(m_function.parameters);
        // A variadic function with two default parameters needs at least 1 + 1 + 2 = 4 parameters.
        const std::int64_t required = 1 + (m_function.isVariadic ? 1 : 0) + std::ssize(m_function.defaultParameters);
        return required <= count && count <= m_function.registerCount && m_function.registerCount <= kMaxRegisters &&
               m_function.isGenerator <= 1 && !m_function.lines.empty();
    }

    [[nodiscard]] bool isSound(const LocalVariable& local) const
    {
        return isString(local.name) && areRegisters(local.registerIndex);
    }

    // Runs in the checker of the surrounding function, so the index refers to that function's
    // captures or registers, not to those of the function that owns the capture.
    [[nodiscard]] bool isSound(const Capture& capture) const
    {
        // The number is only used as an index once the literal is known to be an integer.
        if (capture.index.kind != Literal::Kind::Integer || !isString(capture.name))
            return false;
        // Values of `isInherited` other than 0 and 1 are refused.
        return capture.isInherited == 1 ? isIndex(capture.index.number, m_function.captures)
                                        : capture.isInherited == 0 && areRegisters(capture.index.number);
    }

    // Captures and default parameters point into this function and are checked here; the body has
    // its own registers and literals, so a new Checker takes it.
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
        // The integer, float and bool sources have no index to check, so 2 to 4 pass whatever
        // `arg1` is, and 5 or more is refused.
        return source == AppendSource::Literal ? isLiteral(instruction.arg1) : source <= AppendSource::Bool;
    }

    // An opcode outside the enumeration matches no case and is refused at the end.
    [[nodiscard]] bool isSound(const Instruction& instruction) const
    {
        // The names follow the order of declaration, not the argument numbers: `b` is `arg1`, `a`
        // is `arg0`, `c` is `arg2` and `d` is `arg3`. Only `b` is signed and 32 bits wide; the
        // others are bytes and cannot be negative.
        const auto [b, opcode, a, c, d] = instruction;
        using enum Opcode;
        // clang-format off
        switch (static_cast<Opcode>(opcode)) {
        // These have no register to check; where a jump leads is a matter for `hasSoundFlow`.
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
            // The arguments are `d` consecutive registers from `c`: with `c` = 5 and `d` = 3 they
            // are 5, 6 and 7, and testing both ends covers those between.
            return isRegisterOrNone(a) && d > 0 && areRegisters(b, c, c + d - 1);
        case Equal: case NotEqual:
            // A nonzero `d` makes `b` a literal instead of a register.
            return areRegisters(a, c) && (d != 0 ? isLiteral(b) : areRegisters(b));
        case IncrementLocal:        return areRegisters(b);
        // This is a boundary and not a register, so one past the last is allowed.
        case Close:                 return b >= 0 && b <= m_function.registerCount;
        case Load:                  return areRegisters(a) && isLiteral(b);
        case DoubleLoad:            return areRegisters(a, c) && isLiteral(b) && isLiteral(d);
        case GetByLiteral:          return areRegisters(a, c) && isLiteral(b);
        case PrepareCallByLiteral:  return areRegisters(a, c, d) && isLiteral(b);
        // Only the last register needs a test: `a` = 4 and `b` = 3 end at 6. The sum is formed in
        // 64 bits because a large `b` would overflow 32.
        case LoadNulls:             return b >= 0 && areRegisters(a + std::int64_t{b} - 1);
        case GetCapture:            return areRegisters(a) && isIndex(b, m_function.captures);
        case SetCapture:            return isRegisterOrNone(a) && areRegisters(c) && isIndex(b, m_function.captures);
        case Closure:               return areRegisters(a) && isIndex(b, m_function.functions);
        case NewObject:             return areRegisters(a) && isSoundNewObject(instruction);
        case AppendToArray:         return areRegisters(a) && isSoundAppend(instruction);
        // Two registers are packed into `b`: 0x00030005 means object register 3 and value register
        // 5. A negative `b` gives a negative object register and fails.
        case CompoundArithmetic:    return areRegisters(a, c, b >> kObjectRegisterShift, b & kValueRegisterMask);
        case ForEach:               return areRegisters(a, c + kForEachRegisters - 1);
        // With the flag set, the register before `c` is used too, so `c` = 0 then fails with -1.
        case NewSlotWithAttributes: return areRegisters(b, c, d, (a & kHasAttributes) ? c - 1 : c);
        // Without a value to return, `b` is not looked at.
        case Return:                return a == kNone || areRegisters(b);
        case Yield:
            return m_function.isGenerator && c <= m_function.registerCount &&
                   ((a == kNone && b == kNone) || areRegisters(b));
        }
        // clang-format on
        return false;
    }

    // Not owned; the function must outlive its Checker.
    const Prototype& m_function;
};

} // namespace

// The outermost function has none around it for captures or default parameters to refer to.
bool isSound(const Prototype& program)
{
    return program.captures.empty() && program.defaultParameters.empty() && Checker(program).isSound();
}

} // namespace kro::script::compiled
