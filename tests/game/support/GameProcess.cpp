/*
 * Runs the built program as a child process and watches it through the log file it writes. The
 * constructor lays out a private copy of the program and a home folder with settings, `start`
 * launches it, and the log methods read the file afresh at each call, so they also work while the
 * program runs.
 */
#include "tests/game/support/GameProcess.h"

#include "tests/support/Environment.h"

#include <regex>

namespace test {

GameProcess::GameProcess(Content content, const std::string& homeName) : m_home(getWritableFolder() / homeName)
{
    requireDisplay();
    copy(getBuildFolder() / "data", "");
    copy(getBuildFolder() / "bin/korvath", "../bin/korvath");
    copy(getBuildFolder() / "lib", "../lib");
    if (content == Content::BareGame)
        writeBareGame(*this);
    writeFile(getUserFolder() / "config.cfg", makeVideoSettings({800, 600, 32, false, false, true}));
}

void GameProcess::start()
{
    // An earlier run's log would let `waitForLog` succeed before the new process has written
    // anything.
    remove(getUserFolder() / "log.json");
    // With XDG_DATA_HOME empty, the data folder falls back to .local/share under HOME, which is
    // where `getUserFolder` looks.
    m_process.emplace(std::vector{getFolders().base + "korvath"},
                      ProcessOptions{.environment = {{"HOME", m_home}, {"XDG_DATA_HOME", ""}}, .workingFolder = "/"});
}

std::optional<int> GameProcess::run()
{
    start();
    return m_process->wait();
}

std::filesystem::path GameProcess::getUserFolder() const
{
    return m_home / ".local/share/Vellmar Studios/Korvath";
}

std::string GameProcess::readLog() const
{
    return readFile(getUserFolder() / "log.json");
}

bool GameProcess::waitForLog(std::string_view fragment) const
{
    return waitUntil([&] { return readLog().find(fragment) != std::string::npos; });
}

std::vector<std::string> GameProcess::getProblems() const
{
    const std::string log = readLog();
    // A match runs from the level up to the next closing brace, so whatever an entry holds before
    // its level is left out.
    const std::regex problem(R"re("level":"(Critical|Error|Warning)"[^}]*)re");
    return {std::sregex_token_iterator(log.begin(), log.end(), problem), {}};
}

} // namespace test
