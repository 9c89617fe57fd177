/*
 * Starts programs with fork and exec and reaps them through isRunning, on which waiting,
 * signalling and destruction build. Once a child is reaped its status is kept, because its id may
 * then belong to another process. runProgram wraps a whole run and collects the output in a
 * temporary file.
 */
#include "tests/support/Process.h"

#include "tests/support/Environment.h"
#include "tests/support/TempFolder.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>

namespace test {
namespace {

constexpr int kNotStartedStatus = 127;
// A child ended by SIGKILL, number 9, thus reports 137.
constexpr int kSignalStatusBase = 128;

std::vector<std::string> makeEnvironment(const std::map<std::string, std::string>& additions)
{
    std::vector<std::string> entries;
    for (const auto& [name, value] : additions)
        entries.push_back(name + '=' + value);
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (!additions.contains(text.substr(0, text.find('='))))
            entries.push_back(text);
    }
    return entries;
}

std::vector<char*> toPointers(const std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    // The pointers borrow from texts, which must stay alive and unchanged until the exec.
    for (const std::string& text : texts)
        pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

Process::Process(const std::vector<std::string>& arguments, const ProcessOptions& options)
{
    // Prepared here: the child of a threaded process must not allocate.
    const std::vector<std::string> environment = makeEnvironment(options.environment);
    const std::vector<char*> argumentPointers = toPointers(arguments);
    const std::vector<char*> environmentPointers = toPointers(environment);

    m_id = fork();
    if (m_id < 0)
        throw std::runtime_error("Cannot start " + arguments.front());
    if (m_id > 0)
        return;

    // Has the kernel signal the child when the thread that forked it ends; the setting outlasts
    // the exec.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (!options.outputFile.empty()) {
        const int output =
            open(options.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
        // The duplicates do not carry close-on-exec and survive the exec, while output itself is
        // closed by it.
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
    }
    if (options.workingFolder.empty() || chdir(options.workingFolder.c_str()) == 0)
        execvpe(argumentPointers.front(), argumentPointers.data(), environmentPointers.data());
    // Reached when chdir or the exec fails. _exit skips the exit handlers and static destructors
    // copied from the parent.
    _exit(kNotStartedStatus);
}

Process::~Process()
{
    if (isRunning()) {
        kill(m_id, SIGKILL);
        // Reaps the killed child so that no zombie stays.
        waitpid(m_id, nullptr, 0);
    }
}

bool Process::isRunning()
{
    int status = 0;
    if (!m_status && waitpid(m_id, &status, WNOHANG) == m_id)
        m_status = WIFEXITED(status) ? WEXITSTATUS(status) : kSignalStatusBase + WTERMSIG(status);
    return !m_status;
}

void Process::sendSignal(int signal)
{
    if (isRunning())
        kill(m_id, signal);
}

std::optional<int> Process::wait()
{
    return waitUntil([this] { return !isRunning(); }) ? m_status : std::nullopt;
}

std::string runProgram(const std::vector<std::string>& arguments, ProcessOptions options)
{
    const TempFolder folder;
    options.outputFile = folder.getPath() / "output";
    // The temporary Process ends with this statement, so a program that ran into the limit is
    // killed before its output is read. Its empty status differs from 0 and throws below.
    const std::optional<int> status = Process(arguments, options).wait();
    std::string output = readFile(options.outputFile);
    if (status != 0)
        throw std::runtime_error(arguments.front() + " failed: " + output);
    return output;
}

} // namespace test
