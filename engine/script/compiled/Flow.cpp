/*
 * Checks that a function's instructions fit together on every path through them. FlowWalk starts
 * at instruction 0 and works through a list of pending ones: follow applies an instruction to the
 * state before it, and reach merges the result into what is known of each successor. An
 * instruction is queued again when a new path weakens its state. The walk ends because trap counts
 * must agree and array registers can only be lost.
 */
#include "engine/script/compiled/Opcodes.h"

#include <bitset>
#include <optional>

namespace kro::script::compiled {

namespace {

using Registers = std::bitset<kMaxRegisters>;

/// What holds before an instruction, on whichever path it is reached.
struct State {
    // Traps pushed and not yet popped.
    int traps = 0;
    /// The machine appends to these without looking at their type.
    Registers arrayLiterals;
};

Registers range(std::size_t first, std::size_t count)
{
    // The right shift leaves `count` low bits and the left shift moves them into place: range(2,
    // 3) holds registers 2, 3 and 4.
    return Registers().set() >> (kMaxRegisters - count) << first;
}

Registers from(std::size_t first)
{
    return Registers().set() << first;
}

// Registers that can no longer be relied on to hold an array literal. One too many merely makes
// the check stricter, while one too few would let AppendToArray through on another type.
Registers overwrittenBy(const Instruction& instruction)
{
    // Binds by position, so the names must follow the order of the fields in Instruction.
    const auto [b, opcode, a, c, d] = instruction;
    using enum Opcode;
    // clang-format off
    switch (static_cast<Opcode>(opcode)) {
    case AppendToArray: case NewSlotWithAttributes:  return {};
    case DoubleLoad: case DoubleMove:                return range(a, 1) | range(c, 1);
    case PrepareCall: case PrepareCallByLiteral:     return range(a, 1) | range(d, 1);
    case IncrementLocal: case PostIncrementLocal:    return range(a, 1) | range(b, 1);
    case Call: case TailCall:                        return range(a, 1) | from(c);
    case LoadNulls:                                  return range(a, b);
    // Statements, so no array literal is under construction.
    case ForEach: case PushTrap: case Yield:         return from(0);
    default:                                         return range(a, 1);
    }
    // clang-format on
}

class FlowWalk {
public:
    explicit FlowWalk(const std::vector<Instruction>& code) : m_code(code), m_states(code.size()) {}

    bool isSound()
    {
        // Fails at once for a function without instructions.
        bool isSoundSoFar = reach(0, {});
        while (isSoundSoFar && !m_pending.empty()) {
            const std::int64_t index = m_pending.back();
            m_pending.pop_back();
            isSoundSoFar = follow(index, *m_states[index]);
        }
        return isSoundSoFar;
    }

private:
    // Keeps only the array registers that all paths so far agree on. If {3, 5} is known and a path
    // brings {3}, then {3} is stored and the instruction queued again; a path with {3, 5, 7}
    // changes nothing.
    bool reach(std::int64_t index, State state)
    {
        // Catches jumps out of the code, running off its end and popping more traps than are open.
        if (!isIndex(index, m_code) || state.traps < 0)
            return false;
        std::optional<State>& known = m_states[index];
        if (known) {
            state.arrayLiterals &= known->arrayLiterals;
            if (state.traps != known->traps || state.arrayLiterals == known->arrayLiterals)
                return state.traps == known->traps;
        }
        known = state;
        m_pending.push_back(index);
        return true;
    }

    /// The instruction after a ForEach belongs to it: only generators pass through, and it takes that for granted.
    bool followForEach(std::int64_t index, const State& state)
    {
        const std::int64_t next = index + 1;
        // Both jumps count from `next`. With the ForEach at 10 and 6 as either distance, the
        // successors are 12 and 17.
        return isIndex(next, m_code) && static_cast<Opcode>(m_code[next].opcode) == Opcode::PostForEach &&
               m_code[next].arg0 == m_code[index].arg0 && reach(next + 1, state) &&
               reach(next + m_code[index].arg1, state) && reach(next + m_code[next].arg1, state);
    }

    bool follow(std::int64_t index, State state)
    {
        const Instruction& instruction = m_code[index];
        const std::int64_t next = index + 1;
        // Distances count from the following instruction: a Jump at 4 with -3 leads to 2.
        const std::int64_t target = next + instruction.arg1;
        // Must come before the switch, where NewObject may set its register again.
        state.arrayLiterals &= ~overwrittenBy(instruction);

        using enum Opcode;
        // clang-format off
        switch (static_cast<Opcode>(instruction.opcode)) {
        case Return:        return state.traps == 0;
        // Needs no successor, since PushTrap has already led to the handler.
        case Throw:         return true;
        case Jump:          return reach(target, state);
        // The handler starts with the old count because catching uses up the trap. Neither path
        // keeps array registers.
        case PushTrap:      return reach(next, {state.traps + 1}) && reach(target, state);
        case PopTrap:       return reach(next, {state.traps - instruction.arg0});
        case ForEach:       return followForEach(index, state);
        // followForEach steps over this instruction, so arriving here means that some other path
        // leads to it.
        case PostForEach:   return false;
        case AppendToArray: return state.arrayLiterals[instruction.arg0] && reach(next, state);
        case NewObject:
            state.arrayLiterals[instruction.arg0] = static_cast<NewObjectKind>(instruction.arg3) == NewObjectKind::Array;
            return reach(next, state);
        case JumpOnComparison: case JumpIfFalse: case And: case Or:
            return reach(next, state) && reach(target, state);
        default:
            return reach(next, state);
        }
        // clang-format on
    }

    const std::vector<Instruction>& m_code;
    // Empty until a path arrives; an instruction that none reaches is not judged.
    std::vector<std::optional<State>> m_states;
    std::vector<std::int64_t> m_pending;
};

} // namespace

// Covers this function alone; those nested in it need calls of their own.
bool hasSoundFlow(const Prototype& function)
{
    return FlowWalk(function.instructions).isSound();
}

} // namespace kro::script::compiled
