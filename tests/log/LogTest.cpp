/*
 * Tests the log from its filters through to the text its devices leave on disk. The tools::log
 * functions reach the fixture's manager without being handed it, and the manager passes each
 * accepted line to the devices added to it; some tests write to a device directly instead. read()
 * masks dates and times so that whole files can be compared. The time test needs no fixture and
 * works on the clock functions alone.
 */
#include "engine/log/HTMLDevice.h"
#include "engine/log/JSONDevice.h"
#include "engine/log/LogFile.h"
#include "engine/log/LogManager.h"
#include "engine/tools/ScopeExit.h"
#include "tests/io/support/TempFileSystem.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <regex>
#include <thread>

namespace kro::log {
namespace {

using namespace std::string_literals;

struct Recorder final : ILogDevice {
    void writeEntry(LogLevel, std::string_view, std::string_view text) override
    {
        lines += text;
        // Logging from inside a device must neither block nor reach the devices again: the
        // expected texts don't contain this line.
        tools::logError("Device", "would deadlock");
    }

    std::string lines;
};

struct LogTest : testing::Test, test::TempFileSystem {
    /// With D for every date and T for every time.
    std::string read(const std::string& name)
    {
        const std::string text = test::readFile(getWritableFolder() / name);
        return std::regex_replace(std::regex_replace(text, std::regex(R"(\d\d:\d\d:\d\d)"), "T"),
                                  std::regex(R"(\d\d\.\d\d\.\d\d)"), "D");
    }

    LogManager manager;
};

// A device added twice gets each line once, and one removal is enough. The tag filter is
// case-sensitive and lets an error through despite its tag, but the level mask then stops even a
// critical line with the right tag.
TEST_F(LogTest, MaskAndTagFilterDecideWhatPasses)
{
    Recorder device;
    manager.addDevice(&device);
    manager.addDevice(&device);
    tools::logDebug("Any", "a");
    tools::log(LogLevel::None, "Any", "-");
    manager.addTagToFilter("IO");
    tools::logWarning("io", "-");
    tools::logInfo("IO", "b");
    tools::logError("Any", "c");
    manager.setLevelMask(static_cast<std::uint32_t>(LogLevel::Error));
    tools::logCritical("IO", "-");
    manager.removeDevice(&device);
    tools::logError("IO", "-");
    EXPECT_EQ(device.lines, "abc");
}

// Both threads log 1000 lines of one character, so a lost one shows in the length. A visitor dies
// right after its removal, so removeDevice() must not return while the other thread is still
// writing to it.
TEST_F(LogTest, ThreadsLoseNoLinesWhileDevicesComeAndGo)
{
    Recorder device;
    manager.addDevice(&device);
    const auto logOften = [this] {
        for (int line = 0; line < 1000; ++line) {
            Recorder visitor;
            manager.addDevice(&visitor);
            tools::logInfo("", "x");
            manager.removeDevice(&visitor);
        }
    };
    std::thread other(logOften);
    logOften();
    other.join();
    EXPECT_EQ(device.lines.size(), 2000U);
}

TEST_F(LogTest, HTMLIsOnDiskAtOnceAndEscaped)
{
    const std::string rows =
        "<html><head><title>Dizodazi yet?</title>"
        R"(<link rel="StyleSheet" href="style.css" type="text/css"></head><body><div align="center">)"
        "<br><b>Dizodazi yet?</b><br><br>Session started on D T<br><br><br><table>"
        R"(<tr><td>T</td><td width="20px"></td><td class="Error">Error</td><td width="20px"></td>)"
        R"(<td class="Error">&lt;b&gt;</td><td width="20px"></td>)"
        R"(<td class="Error">a<br><br>&amp;lt;&lt;script&gt;</td></tr>)"
        R"(<tr><td>T</td><td width="20px"></td></tr>)";
    {
        HTMLDevice device("log.html");
        // The ampersand is escaped as well, so an entity in the text is shown as typed instead of
        // turning into a bracket.
        device.write(LogLevel::Error, "<b>", "a\n\n&lt;<script>");
        // A line of level None gets a row with nothing but the time.
        device.write(LogLevel::None, "tag", "text");
        EXPECT_EQ(read("log.html"), rows);
    }
    // Destroying the device adds the footer. The rows had to be readable before that, while it was
    // still open.
    EXPECT_EQ(read("log.html"), rows + "</table><br><br>Session ended on D T<br><br></div></body></html>");
}

TEST_F(LogTest, JSONEscapesEveryStringAndIsClosedOnce)
{
    {
        JSONDevice device("log.json", [] {
            return ClosingFacts{"1.2", "\"N\"", "d", "r", -5, "v\\", "g", "3", {"A", "B"}};
        });
        manager.addDevice(&device);
        tools::logInfo("\"", "\b\t\n\f\r\"/\\\0\x1f\xc3\xa4"s);
        const LogManager::Line last{LogLevel::Critical, "", "end"};
        // Writes the last line and then the closing facts. Neither the later error nor the
        // device's destructor may add anything after them.
        manager.closeDevices({&last, 1});
        tools::logError("", "too late");
    }
    EXPECT_EQ(
        read("log.json"),
        R"(var LOG={"log":[{"datetime":"D T","level":"Info","tag":"\"","text":"\b\t\n\f\r\"\/\\\u0000\u001f)"
        "\xc3\xa4"
        R"("},{"datetime":"D T","level":"Critical","tag":"","text":"end"}],)"
        R"("game":[{"key":"Version Number","value":"1.2"},{"key":"Version Name","value":"\"N\""},)"
        R"({"key":"Build Date","value":"d"},{"key":"Revision Number","value":"r"},{"key":"Random Seed","value":"-5"}],)"
        R"("system":{"gpu":[{"key":"Vendor","value":"v\\"},{"key":"Renderer","value":"g"},)"
        R"({"key":"Version","value":"3"},{"extensions":["A","B"]}]}};)");

    // With no lines the array stays empty, and with no extensions their object is left out.
    JSONDevice("empty.json", [] { return ClosingFacts(); }).close();
    EXPECT_THAT(read("empty.json"), testing::StartsWith(R"(var LOG={"log":[],"game")"));
    EXPECT_THAT(read("empty.json"), testing::EndsWith(R"({"key":"Version","value":""}]}};)"));
}

TEST(LogTime, IsLocalAndNeedsTheZoneOnlyForItsOffset)
{
    // Leap day, the end of a year seen from both sides of UTC, the last second of a day.
    const std::pair<std::time_t, long> cases[] = {
        {951782400, 0}, {1798761599, 3600}, {1798761599, -36000}, {1798675200, -1}, {0, 50400},
    };
    for (const auto& [instant, offset] : cases) {
        // Shifting the instant and reading it as UTC gives the local time without touching the
        // zone. The second case, an hour ahead, is already in the new year; the third, ten hours
        // behind, is still in the old one.
        const std::time_t shifted = instant + offset;
        std::tm utc{};
        gmtime_r(&shifted, &utc);
        std::array<char, 32> expected{};
        // strftime() returns the length, or 0 on failure, so the text is terminated either way.
        expected[std::strftime(expected.data(), expected.size(), "%d.%m.%y %H:%M:%S", &utc)] = '\0';
        EXPECT_EQ(formatDateTime(instant, offset), expected.data()) << instant << ' ' << offset;
    }

    // Far from UTC, so that a clock that ignored the zone shows. The zone is the process's, so it is put back.
    const char* const zone = std::getenv("TZ");
    // The old value is copied because setenv() may invalidate what getenv() returned.
    const tools::ScopeExit restoreZone([previous = zone ? std::optional<std::string>(zone) : std::nullopt] {
        if (previous)
            setenv("TZ", previous->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    });
    // The sign in TZ is reversed: this zone is 13 hours ahead of UTC.
    setenv("TZ", "ZZZ-13", 1);
    tzset();
    const auto readHour = [] {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        std::array<char, 32> hour{};
        hour[std::strftime(hour.data(), hour.size(), "%d.%m.%y %H:", &local)] = '\0';
        return std::string(hour.data());
    };
    // Either side of the text, should the hour turn meanwhile.
    const auto isNow = [&](const std::function<std::string()>& tell) {
        const std::string before = readHour();
        const std::string text = tell();
        return text.starts_with(before) || text.starts_with(readHour());
    };
    // Each on a thread of its own, since a thread that closed the logs reads the zone no more.
    const auto onNewThread = [](const std::function<void()>& action) { std::thread(action).join(); };
    onNewThread([&] { EXPECT_TRUE(isNow(getDateTimeText)); });
    onNewThread([&] {
        // From here on this thread keeps the offset it has, so after the change to UTC its text is
        // 13 hours off. The next thread reads the zone afresh and is right again.
        stopReadingTimeZone();
        EXPECT_TRUE(isNow(getDateTimeText));
        setenv("TZ", "UTC", 1);
        tzset();
        EXPECT_FALSE(isNow(getDateTimeText));
    });
    onNewThread([&] { EXPECT_TRUE(isNow(getDateTimeText)); });
}

// The file can't be created in a folder that doesn't exist. ElementsAre also fixes the number of
// problems at two, so the write must add none of its own.
TEST_F(LogTest, DeviceWithoutAFileReportsItAndStaysQuiet)
{
    test::LogCapture capture;
    JSONDevice device("missing/log.json", {});
    device.write(LogLevel::Info, "tag", "text");
    EXPECT_THAT(capture.takeProblems(), testing::ElementsAre(testing::_, "Failed to create log file!"));
}

} // namespace
} // namespace kro::log
