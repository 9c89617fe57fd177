/*
 * Tests how brush sheets become brushes in the scene manager's registry. SheetBytes writes a sheet
 * field by field, the fixture stores it in the data folder and loads it, and the tests look
 * brushes up by the hash of their name. They cover each field of a record, the texture that sheets
 * share and its loading through sprites, folders, background loading and broken files. The
 * expected numbers below depend on the constants in addBrush, so the two must change together.
 */
#include "engine/scene/BrushSheet.h"
#include "engine/scene/Sprite.h"
#include "engine/tools/Exception.h"
#include "tests/scene/SpriteFixture.h"
#include "tests/support/Environment.h"

namespace kro::scene {
namespace {

using namespace test;
using render::TextureFlag;
using resource::ResourceState;

/// Lays a sheet out byte by byte, sharing nothing with the reader or the packer.
class SheetBytes {
public:
    // The count is written as given and not compared with the brushes added later, which lets a
    // test promise more than the sheet holds.
    SheetBytes(std::string_view texture, std::uint16_t brushCount, std::uint8_t switches = 0)
    {
        put(0xBAADFAADU, std::uint16_t{17}, texture, 0U, std::uint8_t{2});
        // Premultiply, mipmaps, linear, bleed, special, compress, keep, reserved, then 16-bit storage.
        for (int bit = 0; bit < 8; ++bit)
            put(static_cast<std::uint8_t>(switches >> bit & 1));
        // Bit 7 is written twice: the loop has put it into the reserved byte, and here it goes
        // into the byte for 16-bit storage.
        put(static_cast<std::uint8_t>(switches >> 7), std::uint16_t{0}, brushCount, 0U, std::uint16_t{3},
            std::uint16_t{0});
    }

    SheetBytes& addBrush(std::string_view name, vec2i imageSize = {0, 0}, color tint = kRed)
    {
        put(tools::hashString(name), name, material::kSprite, imageSize.x, imageSize.y);
        put(std::int16_t{-16}, std::int16_t{32}, std::int8_t{-1}, 70U, std::uint16_t{200}, std::uint16_t{201});
        // The last number is the count of parts, and the two lines below write one each.
        put(1.5F, 0x2412U, tint, 0.25F, std::uint16_t{2});
        put(std::string_view("first"), 0.0F, 0.5F, 1.0F, 0.25F, 10.0F, 20.0F, 5.0F, 15.0F);
        put(std::string_view(), 0.5F, 1.0F, 1.0F, 0.0F, 2.0F, 24.0F, 1.0F, 9.0F);
        put(std::uint8_t{0}, std::uint16_t{0});
        return *this;
    }

    std::string bytes;

private:
    // A text is a 16-bit length followed by its characters without a terminator. Pass it as a
    // std::string_view: a std::string would match the template below better and have its raw
    // object bytes written.
    void putOne(std::string_view text)
    {
        putOne(static_cast<std::uint16_t>(text.size()));
        bytes += text;
    }

    // The argument's type decides how many bytes are written, which is why the callers spell out
    // types such as std::uint16_t{3}.
    void putOne(const auto& value) { bytes.append(reinterpret_cast<const char*>(&value), sizeof value); }
    void put(const auto&... values) { (putOne(values), ...); }
};

class BrushTest : public SpriteFixture {
protected:
    BrushTest() { writeImage("sheet.png", {{16, 16}, kGreen}); }

    void load(const std::string& path, const std::string& bytes)
    {
        write(path, bytes);
        // With false the sheet is read before the call returns, so `find` works right away.
        getSceneManager().loadBrushes(path, false);
    }

    Brush* find(std::string_view name) { return getSceneManager().findBrush(tools::hashString(name)); }
};

TEST_F(BrushTest, ReadsEveryFieldOfARecord)
{
    load("a.brush", SheetBytes("sheet.png", 2).addBrush("one").addBrush("two", {60, 90}, {255, 255, 255, 128}).bytes);
    EXPECT_EQ(m_log.take("Finished adding all brushes from file: a.brush"), 1U);

    const Brush& one = *getSceneManager().getBrush("one");
    EXPECT_EQ(one.getName(), "one");
    EXPECT_EQ(one.getContext(), &getContext());
    EXPECT_EQ(one.getOffset(), vec2f(-16, 32));
    EXPECT_EQ(one.getDepth(), -1);
    EXPECT_EQ(one.getFrameTimeMs(), 70U);
    EXPECT_EQ(one.drawLoopPauseMs(), 200U);
    EXPECT_EQ(one.getSpinSpeed(), 1.5F);
    // The record holds 0x2412; the lowest bit is added while reading.
    EXPECT_EQ(one.getFlags().getBits(), 0x2413U);
    EXPECT_EQ(one.getFadeRate(), 0.25F);
    ASSERT_EQ(one.getFrameCount(), 2U);
    EXPECT_THAT(one.getFirstPart()->textureRect, testing::FieldsAre(0, 0.5F, 1, 0.25F));
    EXPECT_EQ(one.getFirstPart()->geometry, (Rect{10, 20, 5, 15}));
    // The parts span 2 to 24 and 1 to 15, but the bounds also take in the origin, so both start at
    // 0.
    EXPECT_EQ(one.getBounds(), (Rect{0, 24, 0, 15}));
    // The record gives a size of 0 by 0, so the size comes from the bounds; "two" states 60 by 90
    // and keeps that.
    EXPECT_EQ(one.getImageSize(), vec2i(24, 15));
    EXPECT_EQ(one.getGreyColor(), (color{76, 76, 76, 255}));

    EXPECT_EQ(find("two")->getImageSize(), vec2i(60, 90));
    // Full white turns into 229 and not 255, and the alpha is carried over unchanged.
    EXPECT_EQ(find("two")->getGreyColor(), (color{229, 229, 229, 128}));
}

TEST_F(BrushTest, SheetsShareTheirTextureWhichTheLastOneSetsUp)
{
    const render::TextureFlags flagOfBit[] = {
        TextureFlag::Premultiply, TextureFlag::Mipmaps,      TextureFlag::LinearFilter, TextureFlag::Bleed, {},
        TextureFlag::Compress,    TextureFlag::KeepInMemory, TextureFlag::Rgba4};
    for (int bit = 0; bit < 8; ++bit) {
        const std::string name = tools::concat("brush", bit);
        load(name + ".brush", SheetBytes("sheet.png", 1, static_cast<std::uint8_t>(1 << bit)).addBrush(name).bytes);
        // Asks the first sheet's brush in each round: its texture is the shared one, so it shows
        // the switches of the sheet loaded last.
        EXPECT_EQ(find("brush0")->getTexture()->getTextureFlags(), flagOfBit[bit]) << bit;
        // Bit 4 sets no texture flag; its effect is that the brush lacks PlainSheet.
        EXPECT_EQ(find(name)->hasFlag(BrushFlag::PlainSheet), bit != 4);
    }
}

TEST_F(BrushTest, TextureIsLoadedWhileASpriteShowsAnyOfItsBrushes)
{
    load("a.brush", SheetBytes("sheet.png", 2).addBrush("one").addBrush("two").bytes);
    const render::TextureResource& texture = *find("one")->getTexture();
    EXPECT_EQ(texture.getState(), ResourceState::Unloaded);

    Sprite sprite;
    sprite.setBrushByName("one");
    EXPECT_NE(texture.getGlName(), 0U);
    // Both brushes use the same texture, so the change must not let it go in between.
    sprite.setBrushByName("two");
    EXPECT_EQ(m_log.take("Unloading: sheet.png"), 0U);

    // Whatever point the unloading has reached when the next brush comes.
    for (int round = 0; round < 100; ++round) {
        sprite.setBrush(nullptr);
        // From 0 pumps in the first round to 990 in the last, which gives the loader a growing
        // head start on the unload.
        for (int pumps = 0; pumps < round * 10; ++pumps)
            getResources().pump();
        sprite.setBrushByName("one");
        getResources().pump();
        // Drawn pixels are checked and not just the state, so a texture that counts as loaded but
        // has lost its content fails too.
        ASSERT_GT(countPixels(capture([&] { sprite.draw(getContext(), {0, 0}); }), kGreen), 0U) << round;
    }

    sprite.setBrush(nullptr);
    EXPECT_TRUE(waitUntil([&] {
        getResources().update();
        return texture.getState() == ResourceState::Unloaded;
    }));
}

TEST_F(BrushTest, LoadsEverySheetBelowAFolderAndKeepsTheFirstOfAName)
{
    write("brushes/a.brush", SheetBytes("sheet.png", 1).addBrush("twice", {1, 1}).bytes);
    write("brushes/deep/b.brush", SheetBytes("sheet.png", 2).addBrush("twice", {2, 2}).addBrush("deep").bytes);
    write("brushes/empty.brush", SheetBytes("sheet.png", 0).bytes);
    // The ending is matched with its case; were this file read, the load would end in a critical
    // error.
    write("brushes/loud.BRUSH", "not a sheet");
    write("brushes/notes.txt", "not a sheet");
    // A name without an extension must not be taken for a folder to descend into.
    write("brushes/README", "not a folder");
    getSceneManager().loadBrushes("brushes/", false);
    // The size tells the two apart: 1 by 1 comes from a.brush. The rejected duplicate does not
    // stop its sheet, whose "deep" is still added.
    EXPECT_EQ(find("twice")->getImageSize(), vec2i(1, 1));
    EXPECT_NE(find("deep"), nullptr);

    write("later/c.brush", SheetBytes("sheet.png", 1).addBrush("late").bytes);
    getSceneManager().loadBrushes("later", true);
    EXPECT_EQ(find("late"), nullptr) << "the registry changes only on the main thread";
    EXPECT_TRUE(waitUntil([&] {
        getResources().update();
        return find("late") != nullptr;
    }));
}

TEST_F(BrushTest, NoPartOfASheetPassesForAWholeOne)
{
    const std::string whole = SheetBytes("sheet.png", 2).addBrush("one").addBrush("two").bytes;
    // Cuts the sheet at each byte, from an empty file to one byte short, so that a missing check
    // for the end shows wherever it is.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        write("scratch.bin", whole.substr(0, length));
        EXPECT_THROW(std::ignore = BrushSheet::read(*openScratchFile(io::OpenMode::Read), "cut"), tools::Exception)
            << length;
    }
}

TEST_F(BrushTest, UnreadableSheetsAreCriticalErrorsThatNameTheFile)
{
    // Promises two brushes and holds one, so reading runs out at the second record.
    std::string bytes = SheetBytes("sheet.png", 2).addBrush("one").bytes;
    EXPECT_CRITICAL_ERROR(load("cut.brush", bytes), "Brush sheet is truncated: cut.brush");
    // Byte 4 is the low byte of the version, right after the four bytes that open the sheet. The
    // sheet is still truncated, so the version must be checked before the brushes are read.
    bytes[4] = 16;
    EXPECT_CRITICAL_ERROR(load("old.brush", bytes), "Brush sheet layout version incompatible: old.brush");
    EXPECT_CRITICAL_ERROR(load("text.brush", "some text"), "Not a brush sheet definition: text.brush");
    EXPECT_CRITICAL_ERROR(getSceneManager().loadBrushes("no.brush", false), "Unable to open file \"no.brush\".");
}

} // namespace
} // namespace kro::scene
