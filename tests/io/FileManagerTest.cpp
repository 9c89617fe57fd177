/*
 * Tests the file manager against a real temporary installation, with loose files and archives
 * packed by the 7z program. The manager is constructed with the fixture but not started: tests lay
 * out their archives first and then call init(), which mounts them. read() then shows by the
 * contents which mount answered, and the captured log is checked for the errors.
 */
#include "tests/io/support/TempFileSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Process.h"

#include <gmock/gmock.h>

#include <thread>

namespace kro::io {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::ElementsAre;

struct FileManagerTest : testing::Test, test::TempInstallation {
    /// Every file in it holds the archive's name.
    void pack(const std::string& archive, const std::vector<std::string>& names)
    {
        const test::TempFolder contents;
        for (const std::string& name : names)
            contents.write(name, archive);
        // Running inside the folder and packing "." puts the names at the root of the archive. Any
        // ending but 7z gets the zip format, c.DAT and d.kro included.
        test::runProgram({"7z", "a", archive.ends_with("7z") ? "-t7z" : "-tzip", getDataFolder() / archive, "."},
                         {.workingFolder = contents.getPath()});
    }

    std::string read(std::string_view path)
    {
        const FilePointer file = files.openFile(OpenMode::Read, path);
        return file ? file->readAll() : "(none)";
    }

    test::LogCapture log;
    FileManager files{getFolders()};
};

// Loose data files win, then the archives by name, then the writable folder, then the installed
// one. c.DAT wins none of its names, and only three mounts are logged for the four archives.
TEST_F(FileManagerTest, FirstMatchInTheSearchOrderWins)
{
    write("1", "loose");
    pack("a.7z", {"1", "2"});
    pack("b.zip", {"1", "2", "3"});
    pack("c.DAT", {"4", "5", "6"});
    pack("d.kro", {"3", "4"});
    write("../5", "installed");
    write("../6", "installed");
    files.init();
    // The file closes at the end of the statement, so its text is written before the reads below.
    for (const char* name : {"4", "5"})
        files.openFile(OpenMode::Write, name)->writeText("writable");

    std::vector<std::string> found;
    for (const char* name : {"1", "2", "3", "4", "5", "6"})
        found.push_back(read(name));
    EXPECT_THAT(found, ElementsAre("loose", "a.7z", "b.zip", "d.kro", "writable", "installed"));
    EXPECT_EQ(log.take("Mounted \""), 3U);
}

// "../../secret" does exist, so its refusal is more than a missing file. The path with a zero byte
// must not be cut to "folder/file", which exists too; the s suffix keeps that byte in the string.
TEST_F(FileManagerTest, WhatIsNoFileInsideTheMountsIsRefusedWithOneError)
{
    write("folder/file", "x");
    write("../../secret", "x");
    files.init();
    for (const std::string& path : {"missing"s, "folder"s, "../../secret"s, "folder/file\0.png"s, ""s}) {
        EXPECT_EQ(read(path), "(none)");
        EXPECT_EQ(log.take("Unable to open file \"" + path + "\".\n\nReason: "), 1U);
    }
    EXPECT_FALSE(files.writeAtomically("../secret", [](File&) {}));
    EXPECT_EQ(log.take("Unable to open file \"../secret\""), 1U);
    EXPECT_FALSE(files.createFolder("../outside"));
}

TEST_F(FileManagerTest, ListingsMergeTheMounts)
{
    write("top/b", "");
    write("top/sub/c", "");
    pack("a.zip", {"top/a", "top/b", "top/z"});
    files.init();
    EXPECT_THAT(files.listFiles("top", EntryKind::Files), ElementsAre("a", "b", "z"));
    EXPECT_THAT(files.listFiles("top/", EntryKind::Folders), ElementsAre("sub"));
    EXPECT_THAT(files.listFiles("missing", EntryKind::Both), ElementsAre());

    std::vector<std::string> offered;
    std::vector<std::string> kept;
    // Turning a folder down only keeps it out of the result. The walk still enters it, as
    // top/sub/c shows.
    const auto filter = [&offered](const auto&, const std::string& path, bool isFolder) {
        offered.push_back(path);
        return !isFolder;
    };
    files.listFilesRecursive("top", filter, kept);
    EXPECT_THAT(offered, ElementsAre("top/a", "top/b", "top/sub", "top/sub/c", "top/z"));
    EXPECT_THAT(kept, ElementsAre("top/a", "top/b", "top/sub/c", "top/z"));
}

TEST_F(FileManagerTest, FailedAtomicWriteKeepsTheOldFileAndLeavesNoDraft)
{
    files.init();
    ASSERT_TRUE(files.createFolder("a/b"));
    EXPECT_TRUE(files.writeAtomically("a/b/file", [](File& file) { file.writeText("old"); }));
    EXPECT_FALSE(files.writeAtomically("a/b/file", [](File& file) {
        file.writeText("new");
        // One character over the limit makes the stream fail after "new" has already been written.
        file.writeString(std::string(IStream::kMaxStringLength + 1, 'x'));
    }));
    EXPECT_EQ(log.take("Unable to write file \"a/b/file\""), 1U);
    // An int is not a std::exception, so a clean-up that relied on catching those would miss it.
    EXPECT_THROW(files.writeAtomically("a/b/file", [](File&) { throw 1; }), int);
    EXPECT_EQ(read("a/b/file"), "old");
    EXPECT_THAT(files.listFiles("a/b", EntryKind::Both), ElementsAre("file"));
}

TEST_F(FileManagerTest, ThreadsReadSideBySide)
{
    write("loose", "loose");
    pack("a.7z", {"7z"});
    pack("b.zip", {"zip"});
    files.init();
    const auto readOften = [this] {
        for (int turn = 0; turn < 200; ++turn)
            ASSERT_EQ(read("loose") + read("7z") + read("zip"), "loosea.7zb.zip");
    };
    // The jthread joins when it goes out of scope, before the fixture and its manager are
    // destroyed.
    const std::jthread other(readOften);
    readOften();
}

// Each EXPECT_EXIT runs init() in a child process, so the manager here stays unstarted for the
// next case. The data folder is still gone in the last one, so the write path has to be set before
// the data is mounted.
TEST_F(FileManagerTest, UnusableDataIsACriticalErrorThatNamesIt)
{
    write("broken.zip", "not an archive");
    EXPECT_EXIT(files.init(), testing::ExitedWithCode(1), "Unable to mount \"broken.zip\"");
    fs::remove_all(getDataFolder());
    EXPECT_EXIT(files.init(), testing::ExitedWithCode(1), "Unable to mount \".*/game/data/\"");
    fs::remove_all(getWritableFolder());
    EXPECT_EXIT(files.init(), testing::ExitedWithCode(1), "failed to set write path: .*/user/");
}

} // namespace
} // namespace kro::io
