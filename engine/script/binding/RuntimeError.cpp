/*
 * Turns the stack of a failed thread into frames that hold only text. getCallStack asks getFrame
 * for one level after another, starting at the failing one, and renders the locals of each level
 * through describe.
 */
#include "engine/script/binding/Internals.h"
#include "engine/script/binding/Machine.h"

namespace kro::script {

// Tables, arrays and the like give just their kind, so a value that contains itself cannot cause
// recursion. Internal gives nothing, and getCallStack then leaves that variable out.
std::optional<std::string> detail::describe(StackSlot slot)
{
    // clang-format off
    switch (typeAt(slot)) {
    case Type::Null:          return "Null";
    case Type::Bool:          return readBool(slot) ? "True" : "False";
    case Type::Integer:
    case Type::String:        return read<std::string>(slot);
    case Type::Float:         return tools::toString(readNumber(slot));
    case Type::Table:         return "Table";
    case Type::Array:         return "Array";
    case Type::Closure:       return "Function";
    case Type::NativeClosure: return "Native Function";
    case Type::Generator:     return "Generator";
    case Type::UserData:      return "User Data";
    case Type::UserPointer:   return "<User Pointer>";
    case Type::Thread:        return "Thread";
    case Type::Class:         return "Class";
    case Type::Instance:      return "Instance";
    case Type::WeakReference: return "Weak Reference";
    case Type::Internal:      break;
    }
    // clang-format on
    return std::nullopt;
}

std::vector<CallFrame> RuntimeError::getCallStack() const
{
    std::vector<CallFrame> frames;
    for (int level = kFailingLevel; std::optional<CallFrame> frame = getFrame(level); ++level) {
        for (SQUnsignedInteger index = 0; const char* name = sq_getlocal(m_thread, level, index); ++index) {
            if (std::optional<std::string> value = detail::describe({m_thread, -1}))
                frame->variables.push_back({name, std::move(*value)});
            // sq_getlocal pushed the value, so it has to go in each round, even when describe gave
            // no text.
            sq_poptop(m_thread);
        }
        frames.push_back(std::move(*frame));
        if (frames.size() == kMaxReportedFrames)
            break;
    }
    return frames;
}

std::optional<CallFrame> RuntimeError::getFrame(int level) const
{
    SQStackInfos infos;
    // Fails beyond the outermost level, which is what ends the loop in getCallStack.
    if (SQ_FAILED(sq_stackinfos(m_thread, level, &infos)))
        return std::nullopt;
    // Either name may be null, and a std::string cannot be made from that.
    const auto orUnknown = [](const char* text) { return text ? text : "<Unknown>"; };
    return CallFrame{orUnknown(infos.source), orUnknown(infos.funcname), static_cast<int>(infos.line)};
}

} // namespace kro::script
