#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace test {

struct ProcessOptions {
    /// Added to this process's environment.
    std::map<std::string, std::string> environment;
    std::filesystem::path workingFolder;
    /// Takes standard output and standard error; without one they go where ours go.
    std::filesystem::path outputFile;
};

/// A child process. It ends at the latest with this object, or with the thread that started it.
class Process {
public:
    /// The program is looked up on PATH.
    explicit Process(const std::vector<std::string>& arguments, const ProcessOptions& options = {});
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();

    [[nodiscard]] pid_t getId() const { return m_id; }
    [[nodiscard]] bool isRunning();
    void sendSignal(int signal);

    /// The exit status, or 128 plus the signal that ended it; nothing when it has not ended within a generous limit.
    std::optional<int> wait();

private:
    pid_t m_id;
    std::optional<int> m_status;
};

/// Runs a program to its end and returns what it printed. Throws when its status is not 0.
std::string runProgram(const std::vector<std::string>& arguments, ProcessOptions options = {});

} // namespace test
