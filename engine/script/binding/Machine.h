#pragma once

#include "engine/script/binding/Class.h"
#include "engine/script/binding/Table.h"
#include "engine/tools/Singleton.h"

#include <functional>
#include <memory>

namespace kro::script {

struct CallFrame {
    struct Variable {
        std::string name;
        std::string value;
    };

    std::string source;
    std::string function;
    int line = -1;
    std::vector<Variable> variables;
};

/// A script error that no script has caught. Valid only while it is being handed to the listener.
class RuntimeError {
public:
    RuntimeError(SQVM* thread, std::string message) : m_thread(thread), m_message(std::move(message)) {}

    [[nodiscard]] const std::string& getMessage() const { return m_message; }
    /// The failing function, without its variables; nothing when no script function was running.
    [[nodiscard]] std::optional<CallFrame> getOrigin() const { return getFrame(kFailingLevel); }
    /// The failing function and then its nearest callers, with their variables.
    [[nodiscard]] std::vector<CallFrame> getCallStack() const;

private:
    /// Level 0 is the native function that looks at the stack.
    static constexpr int kFailingLevel = 1;
    /// The machine needs quadratic time to list the variables of a deep stack.
    static constexpr int kMaxReportedFrames = 256;

    [[nodiscard]] std::optional<CallFrame> getFrame(int level) const;

    SQVM* m_thread;
    std::string m_message;
};

class IMachineListener {
public:
    virtual void printHandler(std::string_view text) = 0;
    virtual void errorPrintHandler(std::string_view text) = 0;
    /// Only for errors that are strings.
    virtual void runtimeErrorHandler(const RuntimeError& error) = 0;

protected:
    ~IMachineListener() = default;
};

struct CompileError {
    std::string message;
    int line = -1;
    int column = -1;
};

/// The one Squirrel machine, with its string library. Every Object and every binding belongs to it.
class Machine : public tools::Singleton<Machine> {
public:
    explicit Machine(IMachineListener& listener);
    ~Machine();

    /// The program of a source text; null when it does not compile.
    [[nodiscard]] Object compile(std::string_view source, const std::string& sourceName, CompileError& error);

    // A program in this machine's own binary form, which it reads without any check. Both throw ScriptException.
    [[nodiscard]] std::string serialize(const Object& program);
    [[nodiscard]] Object deserialize(std::string_view stream);

    /// The text of the error with which a call has just failed.
    [[nodiscard]] const std::string& getLastError() const { return m_lastError; }

    /// Frees unreachable cycles and returns how many objects they held.
    int collectGarbage();

    /// A value that does nothing but run the action when it is freed, at the latest when the machine closes. The
    /// action must not throw or run scripts.
    [[nodiscard]] Object createReleaseHook(std::function<void()> action);

    [[nodiscard]] const Table& getRootTable() const { return m_rootTable; }

private:
    friend Function;
    friend struct MachineHandlers;
    friend detail::ClassRecord& detail::createClass(detail::TypeInfo&, std::string_view, const detail::PayloadTraits&);

    std::optional<Object> callPushed(int argumentCount);

    IMachineListener& m_listener;
    Table m_rootTable;
    std::vector<std::unique_ptr<detail::ClassRecord>> m_classes;
    CompileError m_compileError;
    std::string m_lastError;
    bool m_isErrorReported = false;
};

} // namespace kro::script
