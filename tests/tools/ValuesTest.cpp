/*
 * Pins down the results of small value helpers by example, with stress on odd input such as NaN,
 * infinities, empty texts and numbers out of range. Larger sets of cases stand in tables, and a
 * failure prints the input it came from.
 */
#include "engine/tools/Color.h"
#include "engine/tools/Hash.h"
#include "engine/tools/Math.h"
#include "engine/tools/Random.h"
#include "engine/tools/String.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <vector>

namespace kro::tools {
namespace {

TEST(Hash, KeepsTheStoredKeys)
{
    EXPECT_EQ(hashString(""), 0u);
    // Equals h * 65599 + c over the characters, starting from h = 0: 97, then 6363201, then
    // 417419622498.
    EXPECT_EQ(hashString("abc"), 417419622498u);
    // The char counts as signed: 0xE9 is 233 - 256 = -23, widened to 64 bits.
    EXPECT_EQ(hashString("\xE9"), static_cast<std::uint64_t>(-23));
}

TEST(Color, ParsesBothForms)
{
    constexpr color kBefore{1, 2, 3, 4};
    const std::pair<const char*, color> cases[] = {
        {"#ff8000", {255, 128, 0, 255}},
        {"ff800080", {255, 128, 0, 128}},
        {"#fff", {0, 15, 255, 255}},
        {"# 0xAABBCCzz", {0xAA, 0xBB, 0xCC, 255}},
        {"xyz", {0, 0, 0, 0}},
        {"#xyz", kBefore},
        {"", kBefore},
    };
    // The digits form one number: "fff" is 0x000fff, hence 0, 15, 255. Eight digits carry alpha;
    // the shorter ones here get 255. Without digits the '#' decides: "xyz" gives zeros, "#xyz"
    // leaves the colour as it was.
    for (const auto& [text, expected] : cases) {
        color value = kBefore;
        value.fromString(text);
        EXPECT_EQ(value, expected) << text;
    }
    // Red takes the lowest byte and alpha the highest.
    EXPECT_EQ(kBefore.toPacked(), 0x04030201u);
}

TEST(Color, BlendsTowardsTheFirstAndKeepsSharedChannels)
{
    constexpr color kBlack{0, 0, 0, 255};
    // The weight belongs to the first colour, so the default white adds 0.75 * 255 = 191.25, cut
    // to 191.
    EXPECT_EQ(color::lerp(0.25f, kBlack, {}), (color{191, 191, 191, 255}));
    EXPECT_EQ(color::lerp(NAN, kBlack, {}), kBlack);
    // Weights that add up to just under 1 could turn a shared 255 into 254.
    for (int step = 0; step <= 100; ++step)
        ASSERT_EQ(color::lerp(step * 0.01f, kBlack, {}).a, 255);
}

TEST(String, EditsTextsAndPaths)
{
    EXPECT_EQ(concat("a", ' ', std::uint8_t{7}, std::string(" "), -1.5f, ' ', 1e10), "a 7 -1.5 1e+10");
    EXPECT_TRUE(equalsIgnoreCase("Abc", "aBC"));
    EXPECT_FALSE(equalsIgnoreCase("abc", "abcd"));
    // A single pass: the a and b that meet once the inner "ab" is gone stay.
    EXPECT_EQ(eraseAll("xababyaabb", "ab"), "xyab");
    EXPECT_EQ(eraseAll("abc", ""), "abc");
    // A backslash counts as a slash, and one is taken off at either end.
    EXPECT_EQ(stripLeadingSlash(stripTrailingSlash("//a\\")), "/a");
    EXPECT_EQ(addDefaultExtension("nut", "scripts/main"), "scripts/main.nut");
    // A dot in a folder name already counts as an extension.
    EXPECT_EQ(addDefaultExtension("nut", "scripts.old/main"), "scripts.old/main");
    EXPECT_EQ(stripExtension("a.b.c"), "a.b");
}

TEST(Math, ConvertsEveryNumber)
{
    EXPECT_EQ(toInt32(-2.9), -2);
    EXPECT_EQ(toInt32(NAN), 0);
    EXPECT_EQ(toInt32(INFINITY), INT32_MAX);
    EXPECT_EQ(toInt32(-1e30), INT32_MIN);
}

TEST(Math, TakesEveryDurationThatAScriptGives)
{
    const struct {
        double milliseconds;
        std::uint32_t duration;
    } cases[] = {
        {250, 250},       {250.9, 250},
        {0.5, 0},         {0, 0},
        {-0.5, 0},        {-1, 0},
        {-1e30, 0},       {-INFINITY, 0},
        {NAN, 0},         {INT32_MAX, INT32_MAX},
        {3e9, INT32_MAX}, {INFINITY, INT32_MAX},
    };
    // Fractions are cut, negatives and NaN give 0, and the top is INT32_MAX, though 3e9 would fit
    // the unsigned result.
    for (const auto& each : cases)
        EXPECT_EQ(toDuration(each.milliseconds), each.duration) << each.milliseconds;
}

TEST(Math, TurnsByAnyAngleAsTheLibraryDoesAndByQuartersExactly)
{
    // Against the library in double precision, across many turns both ways, in steps that miss the quarters, and
    // far out, where the quarters still come off exactly.
    std::vector<float> angles{123456.7F, -999999.9F, 44.999996F, 45.000004F};
    // The list's 44.999996 and 45.000004 are the floats on either side of 45, midway between two
    // quarters.
    for (float degrees = -1000; degrees <= 1000; degrees += 0.37F)
        angles.push_back(degrees);
    for (const float degrees : angles) {
        const double radians = degrees * std::numbers::pi / 180;
        const vec2f direction = toDirection(degrees);
        ASSERT_NEAR(direction.x, std::cos(radians), 2e-7) << degrees;
        ASSERT_NEAR(direction.y, std::sin(radians), 2e-7) << degrees;
    }

    const struct {
        float degrees;
        vec2f direction;
    } quarters[] = {{0, {1, 0}}, {90, {0, 1}}, {180, {-1, 0}}, {-90, {0, -1}}, {270, {0, -1}}, {-720, {1, 0}}};
    // Compared exactly: the library's float cosine of a rounded pi / 2 is close to 0 but not 0.
    for (const auto& each : quarters) {
        EXPECT_EQ(toDirection(each.degrees).x, each.direction.x) << each.degrees;
        EXPECT_EQ(toDirection(each.degrees).y, each.direction.y) << each.degrees;
    }

    // Beyond whole quarters, and for what is no angle, as the library gives.
    for (const float degrees : {3e7F, -1e9F, INFINITY, NAN}) {
        const vec2f direction = toDirection(degrees);
        const vec2f expected(std::cos(toRadians(degrees)), std::sin(toRadians(degrees)));
        // NaN equals nothing, itself included, so it is compared through isnan.
        EXPECT_EQ(std::isnan(direction.x), std::isnan(expected.x)) << degrees;
        EXPECT_EQ(std::isnan(direction.y), std::isnan(expected.y)) << degrees;
        if (!std::isnan(expected.x)) {
            EXPECT_EQ(direction.x, expected.x) << degrees;
            EXPECT_EQ(direction.y, expected.y) << degrees;
        }
    }
}

TEST(Random, DrawsRangesInTheirSteps)
{
    std::set<float> fine;
    for (int i = 0; i < 1000; ++i) {
        // The bounds may come in falling order. This narrow range must yield at least four
        // different values, while -200 to 200 yields whole numbers.
        fine.insert(random(0.04f, 0.0f));
        const float coarse = random(-200, 200);
        ASSERT_EQ(coarse, std::trunc(coarse));
        ASSERT_LE(std::abs(coarse), 200);
        ASSERT_LE(random(), kRandomMax);
    }
    EXPECT_GE(fine.size(), 4u);
    // The set is sorted, so its last element is the largest draw.
    EXPECT_LE(*fine.rbegin(), 0.04f);
    EXPECT_TRUE(std::isnan(random(NAN, 1)));
}

} // namespace
} // namespace kro::tools
