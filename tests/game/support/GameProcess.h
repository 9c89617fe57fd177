#pragma once

#include "tests/game/support/Game.h"
#include "tests/support/Process.h"

namespace test {

/// The real program as a child process, from a copy of bin/, lib/ and data/ and with a home folder of its own. Files
/// that the test writes replace those of the copy. RealInput.h reaches its window.
class GameProcess : public TempInstallation {
public:
    explicit GameProcess(Content content = Content::BareGame, const std::string& homeName = "home");

    /// May be called again after the program has ended.
    void start();
    [[nodiscard]] Process& getProcess() { return *m_process; }
    /// Starts the program and returns its exit status.
    std::optional<int> run();

    /// Where the program keeps its settings and logs. At first it holds settings for a window of 800 x 600.
    [[nodiscard]] std::filesystem::path getUserFolder() const;
    /// "log.json" as far as it has been written.
    [[nodiscard]] std::string readLog() const;
    [[nodiscard]] bool waitForLog(std::string_view fragment) const;
    /// The log's entries of level Warning and worse.
    [[nodiscard]] std::vector<std::string> getProblems() const;

private:
    std::filesystem::path m_home;
    std::optional<Process> m_process;
};

} // namespace test
