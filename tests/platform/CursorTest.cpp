/*
 * Assembles cursor files byte by byte, then checks how they are decoded and how the platform's
 * cursor loads them from folders. makeCur() builds a still picture, and makeAni() wraps two of
 * them in RIFF chunks.
 */
#include "engine/platform/os/CursorFile.h"
#include "tests/platform/support/OpenWindow.h"

#include <gmock/gmock.h>

namespace kro::platform {
namespace {

constexpr std::uint32_t kSide = 8;

// Gives the values in the byte order of the machine, which must be little-endian to match the file
// formats.
std::string words(std::initializer_list<std::uint32_t> values)
{
    return {reinterpret_cast<const char*>(values.begin()), values.size() * sizeof(std::uint32_t)};
}

/// One colour all over, with the hot spot at (2, 3).
std::string makeCur(std::uint32_t argb)
{
    // A bitmap header of ten words, 40 bytes. Its height is doubled because it counts the rows of
    // the colours and of the mask below them.
    std::string picture = words({40, kSide, 2 * kSide, 1 | 32 << 16, 0, 0, 0, 0, 0, 0});
    for (std::uint32_t pixel = 0; pixel < kSide * kSide; ++pixel)
        picture += words({argb});
    // The mask has one bit per pixel, and its rows are padded to four bytes: 8 * 4 = 32 zero
    // bytes, which hide nothing.
    picture.append(kSide * sizeof(std::uint32_t), '\0');
    // The picture starts at offset 22, behind this header of 6 bytes and one directory entry of
    // 16.
    return std::string("\0\0\2\0\1\0", 6) +
           words({kSide | kSide << 8, 2 | 3 << 16, static_cast<std::uint32_t>(picture.size()), 22}) + picture;
}

// The name must have four characters. No padding is added, so contents of odd length would not
// give a valid RIFF chunk.
std::string chunk(const std::string& name, const std::string& contents)
{
    return name + words({static_cast<std::uint32_t>(contents.size())}) + contents;
}

/// Red, then blue, for six sixtieths of a second each.
std::string makeAni()
{
    const std::string frames = chunk("icon", makeCur(0xffff0000)) + chunk("icon", makeCur(0xff0000ff));
    return chunk("RIFF", "ACON" + chunk("anih", words({36, 2, 2, 0, 0, 0, 0, 6, 1})) + chunk("LIST", "fram" + frames));
}

TEST(CursorFile, GivesPremultipliedFramesWithHotSpotAndDelay)
{
    const auto still = os::decodeCursorFile(makeCur(0x80ff0000));
    ASSERT_EQ(still.size(), 1U);
    // Premultiplied, red becomes 255 * 128 / 255 = 128, or 0x80.
    EXPECT_EQ(still[0].pixels, std::vector<std::uint32_t>(kSide * kSide, 0x80800000));
    EXPECT_EQ(std::pair(still[0].hotX, still[0].hotY), std::pair(2, 3));

    const auto moving = os::decodeCursorFile(makeAni());
    ASSERT_EQ(moving.size(), 2U);
    EXPECT_EQ(moving[1].pixels[0], 0xff0000ff);
    EXPECT_EQ(moving[1].hotY, 3);
    EXPECT_EQ(moving[1].delayMilliseconds, 100);
}

TEST(Cursor, LoadsFromTheDataAndTheInstallFolderAndSkipsWhatIsBroken)
{
    test::OpenWindow window;
    // Keeps the 22 bytes of header and entry but only 8 of the bitmap header.
    window.write("cursors/broken.cur", makeCur(0).substr(0, 30));
    window.write("cursors/empty.cur", "");
    window.write("cursors/hand.cur", makeCur(0xffffffff));
    window.write("../cursors/wait.ani", makeAni());

    ICursor& cursor = window.getPlatform().getCursor();
    EXPECT_FALSE(cursor.select("hand"));
    cursor.loadFolder("cursors");
    EXPECT_FALSE(cursor.select("broken"));
    EXPECT_FALSE(cursor.select("empty"));
    EXPECT_TRUE(cursor.select("hand"));
    cursor.setEnabled(false);
    // Sets the same mode once more while the cursor is disabled; the loaded cursors must still be
    // selectable afterwards.
    window.getPlatform().setVideoMode(window.getPlatform().getVideoMode());
    cursor.setEnabled(true);
    EXPECT_TRUE(cursor.select("wait"));
}

} // namespace
} // namespace kro::platform
