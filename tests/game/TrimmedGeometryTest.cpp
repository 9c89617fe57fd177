// The sample's three screens drawn twice in the same frame of play: once with the geometry that hugs what each picture
// shows, once with every quad whole. The two pictures must agree, and the trimmed one must cost fewer fragments.

#include "engine/render/RenderManager.h"
#include "tests/game/support/SampleScreens.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

/// Interpolating across a polygon's corners instead of a quad's may round a channel the other way.
constexpr int kToleratedChannelDifference = 2;

struct Frame {
    kro::render::Image picture;
    /// Fragment shader invocations, when the driver counts them.
    std::optional<std::uint64_t> fragments;
};

Frame drawFrame(test::SampleScreens& game, bool isFull)
{
    kro::render::RenderManager& renderer = kro::render::RenderManager::instance();
    renderer.setDrawsFullGeometry(isFull);
    const bool counts = renderer.hasExtension("GL_ARB_pipeline_statistics_query");
    GLuint query = 0;
    if (counts) {
        glGenQueries(1, &query);
        glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, query);
    }
    game.runFrame();
    Frame frame{game.readPixels(), std::nullopt};
    if (counts) {
        glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
        GLuint64 invocations = 0;
        glGetQueryObjectui64v(query, GL_QUERY_RESULT, &invocations);
        glDeleteQueries(1, &query);
        frame.fragments = invocations;
    }
    renderer.setDrawsFullGeometry(false);
    return frame;
}

struct Difference {
    std::size_t pixels = 0;
    int largest = 0;
};

Difference compare(const kro::render::Image& a, const kro::render::Image& b)
{
    Difference difference;
    const auto first = a.getPixels();
    const auto second = b.getPixels();
    for (std::size_t i = 0; i < first.size(); ++i) {
        const int largest = std::max({std::abs(first[i].r - second[i].r), std::abs(first[i].g - second[i].g),
                                      std::abs(first[i].b - second[i].b), std::abs(first[i].a - second[i].a)});
        difference.largest = std::max(difference.largest, largest);
        if (largest > kToleratedChannelDifference)
            ++difference.pixels;
    }
    return difference;
}

TEST(TrimmedGeometry, DrawsEachSampleScreenAsTheWholeQuadsDo)
{
    test::SampleScreens game;
    for (const test::Screen screen : test::kScreens) {
        SCOPED_TRACE(std::string(test::getName(screen)));
        game.show(screen);
        // The first frame after the clock stopped may still differ from the next ones.
        game.runFrame();

        const Frame full = drawFrame(game, true);
        const Frame trimmed = drawFrame(game, false);
        ASSERT_EQ(full.picture.getSize(), trimmed.picture.getSize());
        const Difference difference = compare(full.picture, trimmed.picture);
        EXPECT_EQ(difference.pixels, 0U) << "The largest difference of a channel is " << difference.largest << ".";
        // Both ways again: the switch itself must leave nothing behind.
        EXPECT_EQ(compare(full.picture, drawFrame(game, true).picture).pixels, 0U);

        if (full.fragments && trimmed.fragments) {
            const double pixels = static_cast<double>(game.kWidth) * game.kHeight;
            std::printf("%s: %.2f fragments per pixel trimmed, %.2f whole\n",
                        std::string(test::getName(screen)).c_str(), static_cast<double>(*trimmed.fragments) / pixels,
                        static_cast<double>(*full.fragments) / pixels);
            // The title's page is opaque all over, so only the maps have something to leave out.
            if (screen != test::Screen::Title) {
                EXPECT_LT(*trimmed.fragments, *full.fragments);
            }
        }
    }
}

} // namespace
