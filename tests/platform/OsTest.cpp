/*
 * Checks how links are opened, how an error box is shown and where the writable folder lies,
 * mostly by changing environment variables and by placing small scripts ahead of the real programs
 * in PATH.
 */
#include "engine/platform/os/Folders.h"
#include "engine/platform/os/Shell.h"
#include "tests/support/Environment.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

namespace kro::platform::os {
namespace {

TEST(Shell, URLReachesTheOpenerAsOneArgumentAndNeverAsAnOption)
{
    // Spaces, quotes, a semicolon and $( ) would be split or run if the address passed through a
    // shell.
    const std::string url = "https://example.org/?a=$(b) 'c';d";
    EXPECT_FALSE(openURL("--manual"));
    EXPECT_TRUE(openURL(url.c_str()));
    ASSERT_TRUE(test::waitUntil([] { return !test::getStandInArguments("xdg-open").empty(); }));
    EXPECT_THAT(test::getStandInArguments("xdg-open"), testing::ElementsAre(url));
}

TEST(Shell, ProgramsDoNotInheritVariablesSetSinceTheStart)
{
    const test::TempFolder tools;
    permissions(tools.write("xdg-open", "#!/bin/sh\necho \"${KORVATH_LATE:-unset}\" >\"$1\"\n"),
                std::filesystem::perms::owner_all);
    setenv("PATH", (tools.getPath().string() + ':' + getenv("PATH")).c_str(), 1);
    setenv("KORVATH_LATE", "set", 1);
    // Created empty, so that the wait below ends only once the script has written its line.
    const std::filesystem::path record = tools.write("record", "");
    ASSERT_TRUE(openURL(record.c_str()));
    ASSERT_TRUE(test::waitUntil([&] { return !test::readFile(record).empty(); }));
    EXPECT_EQ(test::readFile(record), "unset\n");
}

TEST(Shell, ErrorBoxFallsBackToXmessage)
{
    const auto showWithBrokenZenity = [] {
        {
            const test::TempFolder tools;
            permissions(tools.write("zenity", "#!/bin/sh\nexit 255\n"), std::filesystem::perms::owner_all);
            setenv("PATH", (tools.getPath().string() + ':' + getenv("PATH")).c_str(), 1);
            showErrorBox("Error", "It broke.");
        }
        // _Exit runs no destructors, so the inner block has to end first for the temporary folder
        // to be removed.
        std::_Exit(0);
    };
    EXPECT_EXIT(showWithBrokenZenity(), testing::ExitedWithCode(0), "It broke.");
    EXPECT_THAT(test::getStandInArguments("xmessage"), testing::Contains("It broke."));
}

TEST(Folders, WritableFolderFollowsTheEnvironment)
{
    const std::string home = getenv("HOME");
    const std::string dataHome = getenv("XDG_DATA_HOME");
    EXPECT_EQ(findFolders().writable, dataHome + "/Vellmar Studios/Korvath/");

    // A relative path does not count, so the folder falls back to .local/share under HOME, and is
    // created there.
    setenv("XDG_DATA_HOME", "relative", 1);
    EXPECT_EQ(findFolders().writable, home + "/.local/share/Vellmar Studios/Korvath/");
    EXPECT_TRUE(std::filesystem::is_directory(home + "/.local/share/Vellmar Studios/Korvath"));

    // XDG_DATA_HOME is still relative here, so without HOME only the folder above the base is
    // left.
    unsetenv("HOME");
    EXPECT_EQ(findFolders().writable, findFolders().base + "../");
    // The variables belong to the whole process, so later tests need them back.
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
}

} // namespace
} // namespace kro::platform::os
