/*
 * Checks typed and raw access to files through the file manager, and the adapter that feeds them
 * to SFML. open() puts bytes into the data folder and opens them for reading, while written files
 * land in the writable folder, where the tests compare their bytes. Resetting the pointer closes a
 * written file, which has to happen before it is opened again.
 */
#include "engine/io/SFMLInterface.h"
#include "tests/io/support/TempFileSystem.h"

#include <gtest/gtest.h>

#include <array>

namespace kro::io {
namespace {

using namespace std::string_literals;

struct FileTest : testing::Test, test::TempFileSystem {
    FilePointer open(std::string_view contents)
    {
        write("file", contents);
        return getManager().openFile(OpenMode::Read, "file");
    }
};

// Numbers are little-endian, and a string is its length in two bytes followed by its characters.
// The longest string has 65,535 characters, the most that length can hold; one more fails and
// leaves nothing in the file.
TEST_F(FileTest, TypedValuesHaveTheirByteFormatAndComeBack)
{
    const std::string longest(IStream::kMaxStringLength, 'x');
    FilePointer file = getManager().openFile(OpenMode::Write, "values");
    file->writeU32(0x04030201);
    file->writeI16(-2);
    file->writeBool(true);
    file->writeFloat(1);
    file->writeString("");
    file->writeString("a\0b"s);
    file->writeU64(0x8000000000000001);
    file->writeString(longest);
    EXPECT_FALSE(file->hasFailed());
    file->writeString(longest + 'x');
    EXPECT_TRUE(file->hasFailed());
    file.reset();

    EXPECT_EQ(test::readFile(getWritableFolder() / "values"),
              "\1\2\3\4\xfe\xff\1\0\0\x80\x3f\0\0\3\0a\0b\1\0\0\0\0\0\0\x80\xff\xff"s + longest);

    file = getManager().openFile(OpenMode::Read, "values");
    EXPECT_EQ(file->readU32(), 0x04030201U);
    EXPECT_EQ(file->readI16(), -2);
    EXPECT_TRUE(file->readBool());
    EXPECT_EQ(file->readFloat(), 1);
    EXPECT_EQ(file->readString(), "");
    // The result ends at the zero byte, but all three bytes are consumed, or the next number would
    // be misread.
    EXPECT_EQ(file->readString(), "a");
    EXPECT_EQ(file->readU64(), 0x8000000000000001);
    EXPECT_EQ(file->readString(), longest);
    EXPECT_TRUE(file->isEOF());
    EXPECT_FALSE(file->hasFailed());
}

TEST_F(FileTest, TypedReadPastTheEndGivesNothingAndTells)
{
    FilePointer file = open("\xff\xff\xff");
    // There is no partial value: three bytes are present where four are needed.
    EXPECT_EQ(file->readU32(), 0U);
    EXPECT_TRUE(file->hasFailed());

    // The length promises 5 characters and only 3 follow.
    file = open("\5\0abc"s);
    EXPECT_EQ(file->readString(), "");
    EXPECT_TRUE(file->hasFailed());
}

TEST_F(FileTest, ShortBlockReadLeavesTheRestOfTheBuffer)
{
    const FilePointer file = open("ab");
    std::string buffer = "......";
    // The zero goes to index 4, after the length asked for and not after the 2 bytes read, so the
    // buffer needs room for one byte more.
    EXPECT_EQ(file->read(buffer.data(), 4, true), 2U);
    EXPECT_EQ(buffer, "ab..\0."s);
    EXPECT_FALSE(file->hasFailed());
}

TEST_F(FileTest, PositionStaysInsideTheFile)
{
    const FilePointer file = open("abcdef");
    file->readU16();
    EXPECT_FALSE(file->skip(5));
    // Added to position 2, this would wrap round to 1 and look valid.
    EXPECT_FALSE(file->skip(~0ULL));
    EXPECT_FALSE(file->skipBack(3));
    EXPECT_FALSE(file->seek(7));
    EXPECT_TRUE(file->skip(4));
    EXPECT_TRUE(file->isEOF());
    EXPECT_TRUE(file->skipBack(3));
    EXPECT_EQ(file->readAll(), "def");
    file->rewind();
    EXPECT_TRUE(file->isAtStart());
}

TEST_F(FileTest, WriterSeeksOverWhatItHasBuffered)
{
    FilePointer file = getManager().openFile(OpenMode::Write, "out");
    file->writeText("abcd");
    EXPECT_EQ(file->getLength(), 4U);
    file->seek(1);
    file->writeText("X");
    file.reset();
    getManager().openFile(OpenMode::Append, "out")->writeText("e");
    EXPECT_EQ(test::readFile(getWritableFolder() / "out"), "aXcde");
}

// The first read gets 2 of 8 bytes and reports them. Only the next, with nothing left, gives -1.
TEST_F(FileTest, AudioStreamFailsAtTheEndButNotOnAPartialRead)
{
    SFMLInterface stream(open("abc"));
    std::array<char, 8> buffer{};
    EXPECT_EQ(stream.seek(1), 1);
    EXPECT_EQ(stream.read(buffer.data(), buffer.size()), 2);
    EXPECT_EQ(stream.read(buffer.data(), buffer.size()), -1);
    EXPECT_EQ(stream.seek(-1), -1);
    EXPECT_EQ(SFMLInterface().getSize(), -1);
}

} // namespace
} // namespace kro::io
