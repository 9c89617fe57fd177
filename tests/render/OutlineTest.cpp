// Quads drawn within the outline of what their picture covers, against the same quads drawn whole.

#include "engine/render/Outline.h"
#include "engine/tools/Math.h"
#include "tests/render/DrawingTest.h"

#include <epoxy/gl.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using kro::color;
using kro::vec2f;
using kro::vec2i;
using kro::render::Image;
using kro::render::Outline;
using kro::render::Outlines;
using kro::render::Quad;
using kro::render::TextureFlag;
using kro::render::TextureRect;
using kro::render::TextureResource;

constexpr int kPictureSide = 64;
/// Interpolating across a polygon's corners instead of a quad's may round a channel the other way.
constexpr int kToleratedChannelDifference = 2;

/// A hexagon with soft edges and colours that change across it, on texels that are clear but bright, as colour
/// bleeding leaves them: whatever is drawn of them by mistake shows.
Image makeHexagon()
{
    Image picture({kPictureSide, kPictureSide}, {255, 0, 255, 0});
    for (int y = 8; y < 40; ++y) {
        for (int x = 0; x < kPictureSide; ++x) {
            const int fromSide = std::min(y - 8, 39 - y);
            const int inset = 16 - std::min(fromSide, 16);
            if (x < 4 + inset || x >= kPictureSide - 4 - inset)
                continue;
            const bool isEdge = x == 4 + inset || x == kPictureSide - 5 - inset || y == 8 || y == 39;
            picture.at(x, y) = {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 6), 90,
                                static_cast<std::uint8_t>(isEdge ? 100 : 255)};
        }
    }
    return picture;
}

/// The part of the picture that the quads show: all of it but a column at the left.
constexpr TextureRect kRect{.left = 1.0F / kPictureSide, .right = 1, .bottom = 1, .top = 0};

std::size_t countDifferences(const Image& first, const Image& second)
{
    std::size_t differences = 0;
    const auto a = first.getPixels();
    const auto b = second.getPixels();
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int largest = std::max({std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g), std::abs(a[i].b - b[i].b),
                                      std::abs(a[i].a - b[i].a)});
        differences += largest > kToleratedChannelDifference ? 1 : 0;
    }
    return differences;
}

std::optional<std::uint64_t> countFragments(const std::function<void()>& draw)
{
    if (!epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query"))
        return std::nullopt;
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, query);
    draw();
    glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
    GLuint64 fragments = 0;
    glGetQueryObjectui64v(query, GL_QUERY_RESULT, &fragments);
    glDeleteQueries(1, &query);
    return fragments;
}

class OutlineTest : public test::DrawingTest {
protected:
    TextureResource* m_texture =
        addTexture("hexagon.png", makeHexagon(), {TextureFlag::Mipmaps, TextureFlag::LinearFilter});

    [[nodiscard]] const Outlines& getOutlines()
    {
        m_texture->ensureOnDevice();
        m_outlines = m_texture->getCoverage()->findOutlines(kRect);
        return m_outlines;
    }

    /// Draws the quad whole and within its outlines; returns the number of pixels that differ.
    std::size_t compareDrawings(Quad quad) { return compareDrawings(quad, m_texture, getOutlines()); }

    std::size_t compareDrawings(Quad quad, TextureResource* texture, const Outlines& outlines)
    {
        quad.outlines = &outlines;
        getRenderer().setDrawsFullGeometry(true);
        const Image whole = capture([&] { m_context->addQuad(quad, texture); });
        getRenderer().setDrawsFullGeometry(false);
        const Image trimmed = capture([&] { m_context->addQuad(quad, texture); });
        EXPECT_GT(countDifferences(whole, capture([] {})), 20U) << "hardly anything drawn";
        return countDifferences(whole, trimmed);
    }

    /// Draws the quad within each set of outlines and expects the first to shade fewer fragments than the second, or
    /// as many. Judges nothing where the driver counts no fragments.
    void expectShadesFewer(Quad quad, TextureResource* texture, const Outlines& trimmed, const Outlines& reference,
                           bool fewer)
    {
        const auto shade = [&](const Outlines& drawn) {
            quad.outlines = &drawn;
            return countFragments([&] { capture([&] { m_context->addQuad(quad, texture); }); });
        };
        const std::optional<std::uint64_t> trimmedCount = shade(trimmed);
        const std::optional<std::uint64_t> referenceCount = shade(reference);
        if (!trimmedCount)
            return;
        if (fewer) {
            EXPECT_LT(*trimmedCount, *referenceCount);
        } else {
            EXPECT_EQ(*trimmedCount, *referenceCount);
        }
    }

    Outlines m_outlines;
};

/// A square of the picture's size around the window's centre, turned and scaled, showing `rect` of the texture.
Quad makeQuad(float scale, float degrees = 0, bool isMirrored = false, TextureRect rect = kRect)
{
    const float half = kPictureSide * scale / 2;
    Quad quad{Quad::makeCorners(-half, half, -half, half), {}};
    const float angle = kro::tools::toRadians(degrees);
    for (vec2f& corner : quad.corners)
        corner = {corner.x * std::cos(angle) - corner.y * std::sin(angle) + 0.3F,
                  corner.x * std::sin(angle) + corner.y * std::cos(angle) + 0.6F};
    quad.textureRect = rect;
    if (isMirrored)
        std::swap(quad.textureRect.left, quad.textureRect.right);
    return quad;
}

/// One way to draw the picture: its size, turn and mirroring, and the camera's zoom.
struct Drawing {
    const char* what;
    float scale;
    float degrees;
    bool isMirrored;
    float zoom;
};

Quad makeQuad(const Drawing& drawing, TextureRect rect = kRect)
{
    return makeQuad(drawing.scale, drawing.degrees, drawing.isMirrored, rect);
}

TEST_F(OutlineTest, LeavesThePictureAsTheWholeQuadDrawsIt)
{
    struct Case {
        Drawing drawing;
        std::int8_t levelsBelowCamera;
    };
    // Magnified, at its size, and shrunk so far that filtering reads each of the coarser levels; turned; mirrored;
    // and blurred as the depth of field does.
    const Case cases[] = {
        {{"magnified", 3.3F, 0, false, 1}, 0},    {{"one to one", 1, 0, false, 1}, 0},
        {{"half size", 1, 0, false, 2}, 0},       {{"a quarter", 1, 0, false, 4.4F}, 0},
        {{"an eighth", 0.5F, 0, false, 3.1F}, 0}, {{"turned", 1.6F, 33, false, 1}, 0},
        {{"mirrored", 2, 0, true, 1.3F}, 0},      {{"blurred", 2.2F, 0, false, 1}, 3},
    };
    test::FixedCamera camera;
    for (const Case& example : cases) {
        SCOPED_TRACE(example.drawing.what);
        camera.zoom = example.drawing.zoom;
        camera.level = example.levelsBelowCamera;
        const bool blurs = example.levelsBelowCamera != 0;
        m_context = makeContext("Test", blurs ? "sprite_dof" : "sprite");
        m_context->maxLodBias = blurs ? 2 : 0;
        m_context->setCamera(&camera);
        Quad quad = makeQuad(example.drawing);
        quad.level = 0;
        EXPECT_EQ(compareDrawings(quad), 0U);
    }
}

TEST_F(OutlineTest, HugsTheCoveredTexelsMoreLooselyAtCoarserLevels)
{
    const Outlines& outlines = getOutlines();
    const auto area = [](const Outline& outline) {
        float twice = 0;
        for (std::size_t i = 0; i < outline.count; ++i) {
            const vec2f a = outline.corners[i] * float{kPictureSide};
            const vec2f b = outline.corners[(i + 1) % outline.count] * float{kPictureSide};
            twice += a.x * b.y - a.y * b.x;
        }
        return std::abs(twice) / 2;
    };
    // The hexagon is 56 by 32 texels; the whole quad 63 by 64.
    const float hexagon = 56.0F * 32 - 4 * (16.0F * 16 / 2);
    EXPECT_LT(area(outlines.levels[0]), hexagon * 1.25F);
    for (std::size_t level = 1; level < Outlines::kLevels; ++level)
        EXPECT_GE(area(outlines.levels[level]), area(outlines.levels[level - 1])) << level;
    EXPECT_LT(area(outlines.levels.back()), 63.0F * 64);
    EXPECT_FALSE(outlines.isWhole);

    // A picture that fills its rectangle has nothing to leave out.
    TextureResource* opaque = addTexture("opaque.png", Image({16, 16}, test::kWhite));
    opaque->ensureOnDevice();
    EXPECT_TRUE(opaque->getCoverage()->findOutlines({}).isWhole);
}

TEST_F(OutlineTest, ReachesHalfATexelOfItsLevelAndARoundingMarginPastTheBlock)
{
    // One covered texel, which each level blends into an aligned block of its own size.
    constexpr vec2i kTexel{21, 37};
    Image picture({kPictureSide, kPictureSide}, {255, 255, 255, 0});
    picture.at(kTexel.x, kTexel.y) = test::kWhite;
    TextureResource* texture = addTexture("texel.png", picture, {TextureFlag::Mipmaps, TextureFlag::LinearFilter});
    texture->ensureOnDevice();
    const Outlines outlines = texture->getCoverage()->findOutlines({.left = 0, .right = 1, .bottom = 1, .top = 0});

    // Level, its first texel, and the reach: half a texel of the level, and a sixteenth more.
    const struct {
        std::size_t level;
        vec2f blockLow;
        float reach;
    } cases[] = {{0, {21, 37}, 0.5625F}, {1, {20, 36}, 1.125F}, {2, {20, 36}, 2.25F}, {3, {16, 32}, 4.5F}};
    for (const auto& [level, blockLow, reach] : cases) {
        SCOPED_TRACE(level);
        const Outline& outline = outlines.levels[level];
        ASSERT_EQ(outline.count, 4) << "a box around so small a picture";
        const float block = static_cast<float>(1U << level);
        vec2f low{kPictureSide, kPictureSide};
        vec2f high{0, 0};
        for (std::size_t i = 0; i < outline.count; ++i) {
            low = glm::min(low, outline.corners[i] * float{kPictureSide});
            high = glm::max(high, outline.corners[i] * float{kPictureSide});
        }
        EXPECT_FLOAT_EQ(low.x, blockLow.x - reach);
        EXPECT_FLOAT_EQ(low.y, blockLow.y - reach);
        EXPECT_FLOAT_EQ(high.x, blockLow.x + block + reach);
        EXPECT_FLOAT_EQ(high.y, blockLow.y + block + reach);
    }
}

/// A flat hexagon of 46 by 24 texels in a rectangle of 48 by 32 with a clear gutter around it, whose tips come within
/// a texel of the rectangle's sides: an outline held inside the rectangle cuts them off square.
constexpr int kTippedWidth = 64;
constexpr int kTippedHeight = 40;
constexpr TextureRect kTippedRect{.left = 8.0F / kTippedWidth,
                                  .right = 56.0F / kTippedWidth,
                                  .bottom = 36.0F / kTippedHeight,
                                  .top = 4.0F / kTippedHeight};

Image makeTippedHexagon(std::optional<vec2i> strayTexel)
{
    Image picture({kTippedWidth, kTippedHeight}, {255, 0, 255, 0});
    for (int y = 8; y < 32; ++y) {
        const int inset = std::max(0, static_cast<int>(std::abs(y + 0.5F - 20)) - 1);
        for (int x = 9 + inset; x < 55 - inset; ++x)
            picture.at(x, y) = {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 8), 90, 255};
    }
    if (strayTexel)
        picture.at(strayTexel->x, strayTexel->y) = {255, 255, 255, 255};
    return picture;
}

TEST_F(OutlineTest, ReachesPastItsRectangleOnlyOverClearTexels)
{
    struct Case {
        const char* what;
        std::optional<vec2i> strayTexel;
        /// Where the outline must stay within the rectangle.
        bool holdsLeft;
        bool holdsRight;
    };
    // A covered texel beyond the rectangle that a spilled sample could read, on either side or near a corner; and
    // one too far out to be read.
    const Case cases[] = {
        {"clear gutter", std::nullopt, false, false},       {"covered right beside", vec2i(58, 20), false, true},
        {"covered left beside", vec2i(4, 20), true, false}, {"covered near a corner", vec2i(60, 36), false, true},
        {"covered far out", vec2i(63, 20), false, false},
    };
    for (const Case& example : cases) {
        SCOPED_TRACE(example.what);
        TextureResource* texture = addTexture(std::string(example.what) + ".png", makeTippedHexagon(example.strayTexel),
                                              {TextureFlag::LinearFilter});
        texture->ensureOnDevice();
        const Outlines outlines = texture->getCoverage()->findOutlines(kTippedRect);
        const Outline& finest = outlines.levels.front();
        float left = 1;
        float right = 0;
        for (std::size_t i = 0; i < finest.count; ++i) {
            left = std::min(left, finest.corners[i].x);
            right = std::max(right, finest.corners[i].x);
        }
        if (example.holdsLeft) {
            EXPECT_GE(left, kTippedRect.left);
        }
        if (example.holdsRight) {
            EXPECT_LE(right, kTippedRect.right);
        }
        if (!example.holdsLeft && !example.holdsRight) {
            // Let out, each tip stays one corner, where the rectangle would cut it into two.
            EXPECT_EQ(finest.count, 6);
            EXPECT_LT(left, kTippedRect.left);
            EXPECT_GT(right, kTippedRect.right);
        }

        test::FixedCamera camera;
        camera.zoom = 1.0F / 3;
        m_context->setCamera(&camera);
        Quad quad{Quad::makeCorners(-24, 24, -16, 16), kTippedRect};
        EXPECT_EQ(compareDrawings(quad, texture, outlines), 0U);
        std::swap(quad.textureRect.left, quad.textureRect.right);
        EXPECT_EQ(compareDrawings(quad, texture, outlines), 0U) << "mirrored";
    }
}

constexpr int kCloudSide = 256;

/// A large round cloud in the middle of its square, fading inwards from a firm rim, on clear but bright texels:
/// whatever a polygon cuts off its rim shows.
Image makeCloud()
{
    Image picture({kCloudSide, kCloudSide}, {255, 255, 255, 0});
    constexpr float kRadius = kCloudSide / 2.0F - 4;
    for (int y = 0; y < kCloudSide; ++y) {
        for (int x = 0; x < kCloudSide; ++x) {
            const float fromCentre = std::hypot(x + 0.5F - kCloudSide / 2.0F, y + 0.5F - kCloudSide / 2.0F) / kRadius;
            if (fromCentre < 1)
                picture.at(x, y) = {200, static_cast<std::uint8_t>(x * 2), 230,
                                    static_cast<std::uint8_t>(100 + 155 * (1 - fromCentre))};
        }
    }
    return picture;
}

float getArea(const Outline& outline)
{
    float twice = 0;
    for (std::size_t i = 0; i < outline.count; ++i) {
        const vec2f a = outline.corners[i];
        const vec2f b = outline.corners[(i + 1) % outline.count];
        twice += a.x * b.y - a.y * b.x;
    }
    return std::abs(twice) / 2;
}

TEST_F(OutlineTest, RoundsOffALargeRoundPictureDrawnMagnified)
{
    TextureResource* cloud = addTexture("cloud.png", makeCloud(), {TextureFlag::Mipmaps, TextureFlag::LinearFilter});
    cloud->ensureOnDevice();
    const TextureRect whole{};
    const Outlines outlines = cloud->getCoverage()->findOutlines(whole);
    // Drawn near its size, the corners of a polygon of more sides would cost more along their edges than they save.
    EXPECT_LE(outlines.levels[0].count, 8);
    EXPECT_GT(outlines.magnified.count, 8);
    EXPECT_LT(getArea(outlines.magnified), getArea(outlines.levels[0]));
    EXPECT_FALSE(outlines.isWhole);
    Outlines octagons = outlines;
    octagons.magnified = octagons.levels[0];

    struct Case {
        const char* what;
        float pixelsPerTexel;
        float degrees;
        bool isMirrored;
        bool isMagnified;
    };
    const Case cases[] = {
        {"twice", 2, 0, false, true},
        {"turned", 1.8F, 21, false, true},
        {"mirrored at the least scale", 1.5F, 0, true, true},
        {"just below it", 1.45F, 0, false, false},
    };
    // The cloud is larger than the window: its middle lies low left, so that its top right rim shows.
    constexpr vec2f kCloudMiddle{-64, -64};
    for (const Case& example : cases) {
        SCOPED_TRACE(example.what);
        Quad quad = makeQuad(example.pixelsPerTexel * kCloudSide / kPictureSide, example.degrees);
        for (vec2f& corner : quad.corners)
            corner += kCloudMiddle;
        quad.textureRect = whole;
        if (example.isMirrored)
            std::swap(quad.textureRect.left, quad.textureRect.right);
        EXPECT_EQ(compareDrawings(quad, cloud, outlines), 0U);

        expectShadesFewer(quad, cloud, outlines, octagons, example.isMagnified);
    }
}

TEST_F(OutlineTest, TexelTooFaintForTheDrawsAlphaLeavesThePixelAsItWas)
{
    // The bound of each faint outline, and just past it, over dark, middling and bright pixels.
    for (const std::uint8_t faintAlpha : Outlines::kFaintAlphas) {
        const int allowed = Outlines::kMaxInvisibleAlphaProduct / faintAlpha;
        const int past = (2 * Outlines::kMaxInvisibleAlphaProduct + 2 * faintAlpha + 4) / (2 * faintAlpha);
        TextureResource* faint = addTexture("faint" + std::to_string(faintAlpha) + ".png",
                                            Image({4, 4}, {255, 255, 255, faintAlpha}), {TextureFlag::LinearFilter});
        for (const int alpha : {allowed, past}) {
            SCOPED_TRACE(std::to_string(faintAlpha) + " at " + std::to_string(alpha));
            for (const std::uint8_t below : {0, 60, 128, 255}) {
                const Quad ground = makeSquare({-8, -8}, 16, {below, below, below, 255});
                const color before = test::pixelAt(capture([&] { m_context->addQuad(ground, m_white); }), 0, 0);
                const color after = test::pixelAt(
                    capture([&] {
                        m_context->addQuad(ground, m_white);
                        m_context->addQuad(makeSquare({-8, -8}, 16, {255, 255, 255, static_cast<std::uint8_t>(alpha)}),
                                           faint);
                    }),
                    0, 0);
                if (alpha == allowed) {
                    EXPECT_EQ(after, before) << int{below};
                } else if (below == 0) {
                    EXPECT_NE(after, before) << "the bound is not as tight as it could be";
                }
            }
        }
    }
}

/// A firm round cloud as above in a wide ring of faint texels.
Image makeFaintlyRingedCloud(std::uint8_t ringAlpha)
{
    Image picture = makeCloud();
    constexpr float kInner = kCloudSide / 2.0F - 40;
    constexpr float kOuter = kCloudSide / 2.0F - 4;
    for (int y = 0; y < kCloudSide; ++y) {
        for (int x = 0; x < kCloudSide; ++x) {
            const float fromCentre = std::hypot(x + 0.5F - kCloudSide / 2.0F, y + 0.5F - kCloudSide / 2.0F);
            if (fromCentre >= kInner && fromCentre < kOuter)
                picture.at(x, y) = {255, 255, 255, ringAlpha};
            else if (fromCentre >= kInner - 1 && fromCentre < kInner)
                picture.at(x, y).a = 100;
        }
    }
    return picture;
}

TEST_F(OutlineTest, FaintDrawLeavesOutTheTexelsTooFaintToShow)
{
    constexpr std::uint8_t kRingAlpha = 4;
    TextureResource* cloud =
        addTexture("ringed.png", makeFaintlyRingedCloud(kRingAlpha), {TextureFlag::Mipmaps, TextureFlag::LinearFilter});
    cloud->ensureOnDevice();
    const Outlines outlines = cloud->getCoverage()->findOutlines({});
    ASSERT_EQ(Outlines::kFaintAlphas.front(), kRingAlpha);
    EXPECT_LT(getArea(outlines.faint.front()), getArea(outlines.magnified) * 0.8F);

    struct Case {
        const char* what;
        std::uint8_t alpha;
        bool isAlphaWithinTint;
        bool leavesOutTheRing;
    };
    const Case cases[] = {
        {"faint enough", Outlines::kMaxInvisibleAlphaProduct / kRingAlpha, true, true},
        {"the ring would show", Outlines::kMaxInvisibleAlphaProduct / kRingAlpha + 1, true, false},
        {"opaque", 255, true, false},
        {"a shader that may raise the alpha", 20, false, false},
    };
    for (const Case& example : cases) {
        SCOPED_TRACE(example.what);
        m_context->alphaWithinTint = example.isAlphaWithinTint;
        Quad quad = makeQuad(2.0F * kCloudSide / kPictureSide, 13);
        for (vec2f& corner : quad.corners)
            corner += vec2f(-64, -64);
        quad.textureRect = {};
        quad.topColor = quad.bottomColor = {255, 255, 255, example.alpha};
        EXPECT_EQ(compareDrawings(quad, cloud, outlines), 0U);

        Outlines unringed = outlines;
        unringed.faint.fill(unringed.magnified);
        expectShadesFewer(quad, cloud, outlines, unringed, example.leavesOutTheRing);
    }
}

/// A tree: a round crown over a narrow trunk, soft at the crown's rim, on clear but bright texels.
Image makeTree()
{
    Image picture({kPictureSide, kPictureSide}, {255, 0, 255, 0});
    for (int y = 0; y < kPictureSide; ++y) {
        for (int x = 0; x < kPictureSide; ++x) {
            const float fromCentre = std::hypot(x + 0.5F - 32, y + 0.5F - 21) / 18;
            const bool isTrunk = x >= 29 && x < 35 && y >= 36 && y < 62;
            if (fromCentre < 1 || isTrunk)
                picture.at(x, y) = {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), 60,
                                    static_cast<std::uint8_t>(isTrunk || fromCentre < 0.9F ? 255 : 90)};
        }
    }
    return picture;
}

/// Which of the outline's triangles hold the point, on their sides or within; `margin` texels inside, for within.
std::vector<std::size_t> findTriangles(const Outline& outline, vec2f point, float margin)
{
    std::vector<std::size_t> holding;
    for (std::size_t t = 0; t < outline.triangleCount; ++t) {
        std::array<vec2f, 3> at{};
        for (std::size_t i = 0; i < 3; ++i)
            at[i] = outline.corners[outline.triangles[t * 3 + i]] * float{kPictureSide};
        const float twiceArea = (at[1].x - at[0].x) * (at[2].y - at[0].y) - (at[1].y - at[0].y) * (at[2].x - at[0].x);
        bool isInside = true;
        for (std::size_t i = 0; i < 3; ++i) {
            const vec2f a = at[i];
            const vec2f b = at[(i + 1) % 3];
            const float side = ((b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x)) / glm::length(b - a);
            isInside &= (twiceArea > 0 ? side : -side) >= margin;
        }
        if (isInside)
            holding.push_back(t);
    }
    return holding;
}

/// The one convex polygon around all the outline's corners, as a fan.
Outline makeHull(const Outline& outline)
{
    std::vector<vec2f> points(outline.corners.begin(), outline.corners.begin() + outline.count);
    std::ranges::sort(points, [](vec2f a, vec2f b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    const auto cross = [](vec2f o, vec2f a, vec2f b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    std::vector<vec2f> hull;
    for (int pass = 0; pass < 2; ++pass) {
        const std::size_t start = hull.size();
        for (const vec2f point : points) {
            while (hull.size() >= start + 2 && cross(hull[hull.size() - 2], hull.back(), point) <= 0)
                hull.pop_back();
            hull.push_back(point);
        }
        hull.pop_back();
        std::ranges::reverse(points);
    }
    Outline convex;
    std::ranges::copy(hull, convex.corners.begin());
    convex.count = static_cast<std::uint8_t>(hull.size());
    convex.triangleCount = static_cast<std::uint8_t>(hull.size() - 2);
    for (std::size_t t = 0; t < convex.triangleCount; ++t) {
        convex.triangles[t * 3] = 0;
        convex.triangles[t * 3 + 1] = static_cast<std::uint8_t>(t + 1);
        convex.triangles[t * 3 + 2] = static_cast<std::uint8_t>(t + 2);
    }
    return convex;
}

TEST_F(OutlineTest, CutsAPictureOfTwoWidthsIntoTwoPiecesThatMeetAtASeam)
{
    TextureResource* tree = addTexture("tree.png", makeTree(), {TextureFlag::Mipmaps, TextureFlag::LinearFilter});
    tree->ensureOnDevice();
    const TextureRect whole{};
    const Outlines outlines = tree->getCoverage()->findOutlines(whole);
    const Image picture = makeTree();

    std::vector<std::pair<std::string, const Outline*>> kinds{{"magnified", &outlines.magnified}};
    for (std::size_t level = 0; level < Outlines::kLevels; ++level)
        kinds.emplace_back("level " + std::to_string(level), &outlines.levels[level]);
    for (const auto& [what, outline] : kinds) {
        SCOPED_TRACE(what);
        // Coarser levels blend the trunk into blocks as wide as a good part of the crown.
        if (what == "magnified" || what == "level 0" || what == "level 1") {
            EXPECT_EQ(outline->triangleCount, outline->count - 4) << "two pieces";
        }
        // Every point that a sample of a covered texel may lie on, as its level blends it: the block of the level that
        // holds the texel, half a texel of the level and a sixteenth more around it.
        const int level = what == "magnified" ? 0 : what.back() - '0';
        const int block = 1 << level;
        const float reach = (0.5F + 1.0F / 16) * static_cast<float>(block);
        std::size_t uncovered = 0;
        for (int y = 0; y < kPictureSide; ++y) {
            for (int x = 0; x < kPictureSide; ++x) {
                if (picture.at(x, y).a == 0)
                    continue;
                const vec2f low = vec2f(vec2i(x, y) / block * block) - reach;
                const float side = static_cast<float>(block) + 2 * reach;
                // The quad draws nothing beyond its rectangle.
                for (int i = 0; i <= 8; ++i) {
                    for (int j = 0; j <= 8; ++j) {
                        const vec2f point = glm::clamp(low + vec2f(i, j) * side / 8.0F, 0.0F, float{kPictureSide});
                        uncovered += findTriangles(*outline, point, -1e-3F).empty() ? 1 : 0;
                    }
                }
            }
        }
        EXPECT_EQ(uncovered, 0U);
        // The pieces do not overlap, or blending would show a pixel twice.
        std::size_t overlapping = 0;
        for (float y = 0; y < kPictureSide; y += 0.25F) {
            for (float x = 0; x < kPictureSide; x += 0.25F)
                overlapping += findTriangles(*outline, {x + 0.125F, y + 0.125F}, 1e-3F).size() > 1 ? 1 : 0;
        }
        EXPECT_EQ(overlapping, 0U);
    }

    // Turned, the seam runs across the pixels at a slant and must still leave none out and cover none twice.
    struct Case {
        Drawing drawing;
        /// Whether the level that the draw reads is cut in two.
        bool isSplit;
    };
    const Case cases[] = {
        {{"one to one", 1, 0, false, 1}, true},    {{"turned", 1.3F, 33, false, 1}, true},
        {{"mirrored", 1, 0, true, 1}, true},       {{"shrunk", 1, 0, false, 1.5F}, true},
        {{"a quarter", 1, 0, false, 4.4F}, false}, {{"magnified", 2.6F, 7, false, 1}, true},
    };
    Outlines hulls = outlines;
    hulls.magnified = makeHull(outlines.magnified);
    for (Outline& outline : hulls.levels)
        outline = makeHull(outline);
    test::FixedCamera camera;
    m_context->setCamera(&camera);
    for (const Case& example : cases) {
        SCOPED_TRACE(example.drawing.what);
        camera.zoom = example.drawing.zoom;
        const Quad quad = makeQuad(example.drawing, whole);
        EXPECT_EQ(compareDrawings(quad, tree, outlines), 0U);
        // Against the one convex polygon around both pieces.
        if (example.isSplit)
            expectShadesFewer(quad, tree, outlines, hulls, true);
    }
}

TEST_F(OutlineTest, PictureThatShowsNothingDrawsNothing)
{
    TextureResource* clear = addTexture("clear.png", Image({16, 16}, {255, 255, 255, 0}));
    clear->ensureOnDevice();
    ASSERT_NE(clear->getCoverage(), nullptr);
    const Outlines outlines = clear->getCoverage()->findOutlines({});
    for (const Outline& outline : outlines.levels)
        EXPECT_EQ(outline.count, 0);

    Quad quad = makeSquare({-8, -8}, 16);
    quad.outlines = &outlines;
    EXPECT_EQ(countDrawCalls([&] {
                  m_context->addQuad(quad, clear);
                  m_context->flush();
              }),
              0U);
}

TEST_F(OutlineTest, OpaqueContextsAndCompressedTexturesDrawWholeQuads)
{
    Quad quad = makeQuad(1);
    quad.outlines = &getOutlines();
    // Unblended, a clear texel paints over what lies below, so the corners of the quad must be drawn too.
    m_context->blendMode = kro::render::BlendMode::Opaque;
    const Image picture = capture([&] { m_context->addQuad(quad, m_texture); });
    EXPECT_THAT(test::pixelAt(picture, -28, 28), test::isColor({255, 0, 255, 0}));
    EXPECT_THAT(test::pixelAt(picture, 28, -28), test::isColor({255, 0, 255, 0}));

    TextureResource* compressed =
        addTexture("compressed.png", makeHexagon(), {TextureFlag::Compress, TextureFlag::LinearFilter});
    compressed->ensureOnDevice();
    EXPECT_EQ(compressed->getCoverage(), nullptr);
}

} // namespace
