/*
 * Opens the one Squirrel machine, hands its output and errors to the listener, and moves programs
 * between source text, machine objects and bytes. Most methods work under a Stack, which restores
 * the height on leaving, so they read a result into an Object before they return. Failures partly
 * arrive through callbacks: the compiler's leaves a position in m_compileError and the runtime one
 * sets m_isErrorReported, which compile and callPushed pick up once the machine has returned to
 * them.
 */
#include "engine/script/binding/Machine.h"

#include "engine/script/binding/Guards.h"
#include "engine/tools/ScopeExit.h"

#include <sqstdstring.h>

#include <cstdarg>
#include <cstdio>

namespace kro::script {

using detail::s_vm;
using detail::Stack;

namespace {

static_assert(sizeof(SQInteger) == sizeof(std::int64_t) && sizeof(SQFloat) == sizeof(float) && sizeof(SQChar) == 1,
              "compiled scripts are converted from and to this configuration");

/// The stack cannot grow while a property is being read, so it starts large enough for deeply recursive scripts.
constexpr SQInteger kInitialStackSlots = 64 * 1024;

std::string formatText(const char* format, std::va_list arguments)
{
    // An argument list can be walked only once, so the measuring pass gets a copy.
    std::va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);

    // A negative length, which means a formatting error, becomes an empty text. For "abc" the
    // length is 3 and the second pass gets 4, as the terminator goes into the byte that a string
    // keeps past its end.
    std::string text(static_cast<std::size_t>(std::max(length, 0)), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    return text;
}

std::string lastErrorText()
{
    const Stack stack;
    sq_getlasterror(s_vm);
    return detail::describe(stack.top()).value_or("");
}

} // namespace

struct MachineHandlers {
    template <void (IMachineListener::*Deliver)(std::string_view)>
    static void print(HSQUIRRELVM, const SQChar* format, ...) noexcept
    {
        std::va_list arguments;
        va_start(arguments, format);
        const std::string text = formatText(format, arguments);
        va_end(arguments);
        (Machine::instance().m_listener.*Deliver)(text);
    }

    // sq_compile returns only success or failure, so the position can reach compile only through
    // this member.
    static void compilerErrorHandler(HSQUIRRELVM, const SQChar* text, const SQChar*, SQInteger line,
                                     SQInteger column) noexcept
    {
        Machine::instance().m_compileError = {text, static_cast<int>(line), static_cast<int>(column)};
    }

    static SQInteger runtimeErrorHandler(HSQUIRRELVM vm)
    {
        constexpr int kError = 2;
        Machine& machine = Machine::instance();
        if (sq_gettop(vm) >= kError && sq_gettype(vm, kError) == OT_STRING)
            machine.m_listener.runtimeErrorHandler({vm, detail::read<std::string>({vm, kError})});
        // Set for errors that are not strings as well, so callPushed does not report a thrown
        // table after this handler has passed it over.
        machine.m_isErrorReported = true;
        return 0;
    }
};

Machine::Machine(IMachineListener& listener) : m_listener(listener)
{
    // Must come first: a Stack throws while s_vm is null.
    s_vm = sq_open(kInitialStackSlots);
    sq_setprintfunc(s_vm, MachineHandlers::print<&IMachineListener::printHandler>,
                    MachineHandlers::print<&IMachineListener::errorPrintHandler>);
    sq_setcompilererrorhandler(s_vm, MachineHandlers::compilerErrorHandler);
    sq_newclosure(s_vm, detail::trampoline<MachineHandlers::runtimeErrorHandler>, 0);
    sq_seterrorhandler(s_vm);

    const Stack stack;
    sq_pushroottable(s_vm);
    m_rootTable = Table(Stack::read(stack.top()));
    // Registers into the table on top of the stack, which is why the root table is still there.
    sqstd_register_stringlib(s_vm);
    detail::guardStringLibrary(m_rootTable);
    detail::guardArrayLibrary(m_rootTable);
    detail::guardBaseLibrary(m_rootTable);
}

Machine::~Machine()
{
    // Closing drops the references of all Objects at once.
    ++detail::s_session;
    // s_vm is already null while the machine closes, so a Stack made by anything that runs during
    // the closing throws. The new session number keeps m_rootTable, destroyed after this body,
    // from releasing into a closed machine.
    sq_close(std::exchange(s_vm, nullptr));
    // The TypeInfo objects are static and outlive the records that m_classes owns, so their
    // pointers would dangle.
    for (const auto& record : m_classes)
        record->type.scriptClass = nullptr;
}

Object Machine::compile(std::string_view source, const std::string& sourceName, CompileError& error)
{
    const Stack stack;
    if (SQ_SUCCEEDED(detail::compileSource(s_vm, source, sourceName)))
        return Stack::read(stack.top());
    // The position comes from the compiler's callback, the message from the machine's last error,
    // which compileSource replaces when the nesting is too deep. The exchange clears the member
    // for the next compilation; without a callback, line and column stay -1.
    error = std::exchange(m_compileError, {});
    error.message = lastErrorText();
    return {};
}

std::string Machine::serialize(const Object& program)
{
    // Being noexcept, a failure to grow the string ends the program instead of unwinding through
    // the machine.
    const auto write = [](SQUserPointer target, SQUserPointer block, SQInteger size) noexcept {
        static_cast<std::string*>(target)->append(static_cast<const char*>(block), static_cast<std::size_t>(size));
        return size;
    };

    std::string bytes;
    Stack stack;
    stack.push(program);
    if (SQ_FAILED(sq_writeclosure(s_vm, write, &bytes)))
        throwError(lastErrorText());
    return bytes;
}

Object Machine::deserialize(std::string_view stream)
{
    const auto read = [](SQUserPointer source, SQUserPointer block, SQInteger size) noexcept -> SQInteger {
        auto& rest = *static_cast<std::string_view*>(source);
        const auto count = static_cast<std::size_t>(size);
        // With 3 bytes left, a request for 4 gives -1 and copies nothing, so sq_readclosure fails.
        // The view itself is the cursor and shrinks with each block.
        if (count > rest.size())
            return -1;
        std::memcpy(block, rest.data(), count);
        rest.remove_prefix(count);
        return size;
    };

    const Stack stack;
    if (SQ_FAILED(sq_readclosure(s_vm, read, &stream)))
        throwError(lastErrorText());
    return Stack::read(stack.top());
}

int Machine::collectGarbage()
{
    return static_cast<int>(sq_collectgarbage(s_vm));
}

Object Machine::createReleaseHook(std::function<void()> action)
{
    const Stack stack;
    // The action moves into a ScopeExit inside the user data, whose destruction runs it.
    detail::pushUserData<tools::ScopeExit<std::function<void()>>>(s_vm, std::move(action));
    return Stack::read(stack.top());
}

std::optional<Object> Machine::callPushed(int argumentCount)
{
    // Expects the callee, `this` and the arguments, pushed in that order: with 2 arguments the
    // callee is at -4, and sq_call is told 3 because `this` counts. The caller restores the
    // height.
    const Type type = detail::typeAt({s_vm, -(argumentCount + 2)});
    m_isErrorReported = false;
    // Calls can nest through native functions. Clearing the flag on leaving keeps an inner error
    // that was reported from silencing a later one of the outer call.
    const tools::ScopeExit forget([this] { m_isErrorReported = false; });

    // A class is callable because calling it makes an instance. For other types sq_throwerror only
    // records the error, and control goes on to the report below.
    if (type != Type::Closure && type != Type::NativeClosure && type != Type::Class)
        sq_throwerror(s_vm, tools::concat("attempt to call '", detail::nameOf(type), "'").c_str());
    else if (SQ_SUCCEEDED(sq_call(s_vm, argumentCount + 1, SQTrue, SQTrue)))
        return Stack::read({s_vm, -1});

    // The machine calls its error handler only from a running script function: not for a native callee, nor for a
    // nested call that fails to start.
    std::string error = lastErrorText();
    if (!m_isErrorReported)
        m_listener.runtimeErrorHandler({s_vm, error});
    // Stored after the listener has returned, so a failing call made by the listener cannot leave
    // its own text here.
    m_lastError = std::move(error);
    return std::nullopt;
}

std::optional<Object> Function::callPushed(int argumentCount)
{
    return Machine::instance().callPushed(argumentCount);
}

} // namespace kro::script
