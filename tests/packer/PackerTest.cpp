/*
 * Builds small manifests in a temporary folder and checks the sheets, brushes, masks, cursors and
 * error messages that come out. The fixture draws strip.svg anew for each test, and build() both
 * returns the files and writes them under out, so a test can take bytes from the one and load
 * images from the other. SheetReader walks a brush file from front to back, so fields must be read
 * in the order of the layout, even those that a test does not check.
 */
#include "engine/tools/Hash.h"
#include "tests/support/TempFolder.h"
#include "tools/packer/Manifest.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <cstring>

namespace packer {
namespace {

using Floats = std::array<float, 4>;
using testing::ElementsAre;

constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kHalfBlue{0, 0, 255, 128};

/// Reads a sheet field by field, so that the test states the layout independently of the writer.
class SheetReader {
public:
    explicit SheetReader(const Bytes& bytes) : m_rest(bytes.begin(), bytes.end()) {}

    // Asking for more than is left throws std::out_of_range from the second substr, so a truncated
    // sheet fails the test instead of yielding a short field.
    std::string take(std::size_t count)
    {
        std::string taken = m_rest.substr(0, count);
        m_rest = m_rest.substr(count);
        return taken;
    }

    template <typename T>
    T read()
    {
        // Copied bytewise because a field can start at an offset that is not aligned for T, which
        // must be trivially copyable.
        T value;
        std::memcpy(&value, take(sizeof value).data(), sizeof value);
        return value;
    }

    std::string readString() { return take(read<std::uint16_t>()); }
    [[nodiscard]] bool isAtEnd() const { return m_rest.empty(); }

private:
    std::string m_rest;
};

class Packer : public testing::Test {
protected:
    Packer()
    {
        // Two cells of 20 by 10: the red rectangle leaves a margin on every side, the blue one
        // fills its cell. An opacity of .502 gives the alpha of kHalfBlue, .502 * 255 = 128.
        m_folder.write("strip.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="10">
            <rect x="2" y="1" width="6" height="4" fill="red"/>
            <rect x="20" width="20" height="10" fill="blue" opacity=".502"/></svg>)");
    }

    Files build(const std::string& manifest)
    {
        Files files = buildManifest(m_folder.write("test.pack", manifest));
        writeFiles(files, path("out"));
        return files;
    }

    [[nodiscard]] std::filesystem::path path(const std::string& name) const { return m_folder.getPath() / name; }

    /// Reads one frame, which must fill `geometry` with nothing but `colour` and have empty pixels around it.
    static void expectFrame(SheetReader& sheet, const Image& image, const Floats& geometry, Pixel colour)
    {
        sheet.readString();
        // These are fractions of the image, which times its width or height give whole pixels.
        // Rows count downwards, so bottom is larger than top.
        const auto [left, right, bottom, top] = sheet.read<Floats>();
        EXPECT_EQ(sheet.read<Floats>(), geometry);
        const auto x = [&](float u) { return static_cast<int>(std::lround(u * static_cast<float>(image.width()))); };
        const auto y = [&](float v) { return static_cast<int>(std::lround(v * static_cast<float>(image.height()))); };
        ASSERT_EQ(x(right) - x(left), geometry[1] - geometry[0]);
        ASSERT_EQ(y(bottom) - y(top), geometry[3] - geometry[2]);
        // Reads four pixels beyond each side, 14 by 12 for a frame of 6 by 4, to catch a neighbour
        // packed too close.
        for (int row = y(top) - 4; row < y(bottom) + 4; ++row) {
            for (int column = x(left) - 4; column < x(right) + 4; ++column) {
                const bool isInside = column >= x(left) && column < x(right) && row >= y(top) && row < y(bottom);
                ASSERT_EQ(image.at(column, row), isInside ? colour : Pixel{}) << column << ", " << row;
            }
        }
    }

    test::TempFolder m_folder;
};

TEST_F(Packer, WritesEveryFieldOfASheet)
{
    const Files files = build("sheet gfx/a.png brushes/a.brush # a comment\n"
                              "from strip.svg cell=20,10 depth=7 loop\n"
                              "brush fire frames=2 depth=-1 offset=-16,32 frame-time=80 pause=5,9 spin=1.5 "
                              "random-mirror random-scale random-rotation material=Simple\n");
    const Image image = Image::load(path("out/gfx/a.png"));
    SheetReader sheet(files.at("brushes/a.brush"));
    // The length is passed because the literal holds a zero byte, at which a plain C string would
    // end.
    EXPECT_EQ(sheet.take(6), std::string("\xAD\xFA\xAD\xBA\x11\0", 6));
    EXPECT_EQ(sheet.readString(), "gfx/a.png");
    EXPECT_EQ(sheet.take(26), std::string("\0\0\0\0\0\0\1\1\1\0\0\0\0\0\0\0\1\0\0\0\0\0\3\0\0\0", 26));

    EXPECT_EQ(sheet.read<std::uint64_t>(), kro::tools::hashString("fire"));
    EXPECT_EQ(sheet.readString(), "fire");
    EXPECT_EQ(sheet.read<std::uint64_t>(), kro::tools::hashString("Simple"));
    EXPECT_THAT((sheet.read<std::array<std::int32_t, 2>>()), ElementsAre(20, 10));
    EXPECT_THAT((sheet.read<std::array<std::int16_t, 2>>()), ElementsAre(-16, 32));
    // The brush's own depth=-1 wins over the depth=7 of the source line.
    EXPECT_EQ(sheet.read<std::int8_t>(), -1);
    EXPECT_EQ(sheet.read<std::uint32_t>(), 80u);
    EXPECT_THAT((sheet.read<std::array<std::uint16_t, 2>>()), ElementsAre(5, 9));
    EXPECT_EQ(sheet.read<float>(), 1.5f);
    EXPECT_EQ(sheet.read<std::uint32_t>(), 0x3410u);
    EXPECT_EQ(sheet.read<Pixel>(), (Pixel{255, 255, 255, 255}));
    sheet.read<float>();
    ASSERT_EQ(sheet.read<std::uint16_t>(), 2);
    // Geometry is left, right, bottom, top from the centre of the cell, y upwards, cut to the
    // visible pixels. Red spans x 2 to 8 and y 1 to 5 of its cell: 2 - 10 = -8, 8 - 10 = -2, 5 - 5
    // = 0, 5 - 1 = 4.
    expectFrame(sheet, image, {-8, -2, 0, 4}, kRed);
    expectFrame(sheet, image, {-10, 10, -5, 5}, kHalfBlue);
    sheet.take(3);
    EXPECT_TRUE(sheet.isAtEnd());
}

TEST_F(Packer, KeepsMarginsAroundAnAnchorAndReadsPng)
{
    build("from strip.svg cell=20,10\npicture cell.png");
    // The first build must come before this one, as it writes the cell.png that serves as the
    // source here.
    const Bytes bytes = build("sheet a.png a.brush\nfrom out/cell.png\nbrush top whole anchor=3,2").at("a.brush");
    SheetReader sheet(bytes);
    sheet.take(bytes.size() - sizeof(Floats) - 3);
    // The whole cell counts, margins included, measured from the anchor: 0 - 3, 20 - 3, 2 - 10 and
    // 2 - 0.
    EXPECT_THAT(sheet.read<Floats>(), ElementsAre(-3, 17, -8, 2));
    const Image image = Image::load(path("out/a.png"));
    const Area visible = image.visibleArea();
    EXPECT_EQ(image.at(visible.x, visible.y), kRed);
}

TEST_F(Packer, MasksGiveEveryPixelToExactlyOneTile)
{
    const Files files = build("masks mask tile=160,80 level-height=40 top-level=2");
    EXPECT_EQ(files.size(), 3u);
    constexpr Pixel kInside{0, 0, 0, 255};
    for (const int level : {0, 2}) {
        // A mask's name ends in its level, so it is loaded through a copy with an image's
        // extension, which replaces that of the previous level.
        std::filesystem::copy(path("out/mask." + std::to_string(level)), path("mask.png"),
                              std::filesystem::copy_options::overwrite_existing);
        const Image mask = Image::load(path("mask.png"));
        ASSERT_EQ(mask.height(), 80 + 40 * level);
        const int top = mask.height() - 1;
        EXPECT_EQ(mask.at(0, 0), (Pixel{0, 255, 0, 255}));
        EXPECT_EQ(mask.at(159, 0), (Pixel{255, 255, 255, 255}));
        EXPECT_EQ(mask.at(0, top), kRed);
        EXPECT_EQ(mask.at(159, top), (Pixel{0, 0, 255, 255}));
        EXPECT_EQ(mask.at(1, mask.height() / 2), kInside);
        // The upper right corner is the lower left one of the neighbour there.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_NE(mask.at(120 + x, top - 39 + y) == kInside, mask.at(x, y) == kInside) << x << ", " << y;
    }
}

TEST_F(Packer, CursorsAreReadableByTheDesktop)
{
    build("from strip.svg\ncursor arrow.cur hot-spot=3,2");
    const std::unique_ptr<GdkPixbuf, void (*)(gpointer)> cursor(
        gdk_pixbuf_new_from_file(path("out/arrow.cur").c_str(), nullptr), g_object_unref);
    ASSERT_TRUE(cursor);
    ASSERT_EQ(gdk_pixbuf_get_width(cursor.get()), 40);
    EXPECT_STREQ(gdk_pixbuf_get_option(cursor.get(), "x_hot"), "3");
    EXPECT_STREQ(gdk_pixbuf_get_option(cursor.get(), "y_hot"), "2");
    const auto* pixels = reinterpret_cast<const Pixel*>(gdk_pixbuf_read_pixels(cursor.get()));
    // Row 1, column 2 is the first red pixel. The index counts on rows of 40 four-byte pixels
    // without padding.
    EXPECT_EQ(pixels[40 + 2], kRed);
    EXPECT_EQ(pixels[40 + 20], kHalfBlue);
}

TEST_F(Packer, NamesTheLineOfAFault)
{
    m_folder.write("broken.svg", "<svg");
    // Each line is tried as the fourth of a manifest whose first three are valid. Some only just
    // miss: a hot spot at 20 lies one past the last column of a cell 20 wide, and two frames from
    // cell 1 would need a third cell in the strip.
    const std::pair<std::string, std::string> faults[] = {
        {"paint b", "unknown statement \"paint\""},
        {"brush at=1,0", "lacks an operand"},
        {"brush a", "\"a\" already"},
        {"brush b lop", "does not take \"lop\""},
        {"brush b depth=200", "bad value \"200\""},
        {"brush b at=1", "bad value \"1\""},
        {"brush b at=1,0 frames=2", "outside the source"},
        {"brush b frames=0", "needs a frame"},
        {"brush b cell=0,5", "sides of an image"},
        {"from missing.png", "cannot load"},
        {"from broken.svg", "cannot load"},
        {"cursor c.cur hot-spot=20,0", "hot spot"},
        {"picture gfx/../../b.png", "outside the data folder"},
        {"picture a.png", "made twice"},
    };
    for (const auto& [line, message] : faults) {
        EXPECT_THAT([&] { build("sheet a.png a.brush\nfrom strip.svg cell=20,10\nbrush a\n" + line); },
                    testing::ThrowsMessage<std::runtime_error>(
                        testing::AllOf(testing::HasSubstr("test.pack:4: "), testing::HasSubstr(message))))
            << line;
    }
}

} // namespace
} // namespace packer
