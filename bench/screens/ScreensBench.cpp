// What the sample's three screens cost at 1920 x 1080, each held still at a fixed moment: the fragments that OpenGL
// shades and the samples that it writes in one frame, per window pixel, and the frame time against a floor that this
// run measures: a frame that clears the window and draws one window-sized textured quad through the page's own render
// context, which is the least that any screen of the game draws.

#include "bench/support/Rows.h"
#include "engine/platform/IPlatform.h"
#include "engine/render/Context.h"
#include "engine/render/ProceduralTextureResource.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureResource.h"
#include "engine/tools/Hash.h"
#include "tests/game/support/SampleScreens.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace {

using namespace kro;
using test::Screen;

constexpr double kWindowPixels = double{test::SampleScreens::kWidth} * test::SampleScreens::kHeight;
/// The rows print whole numbers, so the counts are given per hundred pixels.
constexpr double kPixelsPerFigure = kWindowPixels / 100;
constexpr std::chrono::milliseconds kRoundTime{3000};
/// One frame each.
constexpr std::chrono::milliseconds kSmokeRoundTime{0};

/// What OpenGL counts while one frame is drawn.
struct FrameCounts {
    double samplesWritten = NAN;
    /// NaN where the driver cannot count them.
    double fragmentsShaded = NAN;
};

bool hasFragmentCounts()
{
    return epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query");
}

FrameCounts countOneFrame(test::SampleScreens& screens)
{
    const bool countsFragments = hasFragmentCounts();
    std::array<GLuint, 2> queries{};
    glGenQueries(2, queries.data());
    glBeginQuery(GL_SAMPLES_PASSED, queries[0]);
    if (countsFragments)
        glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, queries[1]);
    screens.runFrame();
    glEndQuery(GL_SAMPLES_PASSED);
    if (countsFragments)
        glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);

    const auto read = [&](GLuint query) {
        GLuint64 count = 0;
        glGetQueryObjectui64v(query, GL_QUERY_RESULT, &count);
        return static_cast<double>(count);
    };
    FrameCounts counts{.samplesWritten = read(queries[0])};
    if (countsFragments)
        counts.fragmentsShaded = read(queries[1]);
    glDeleteQueries(2, queries.data());
    return counts;
}

/// The page's context with a picture of the window's size, drawn as the page is.
class Floor {
public:
    /// Right after a frame of the screen, whose picture it takes; the order of the channels costs nothing.
    explicit Floor(test::SampleScreens& screens)
        : m_context(*render::RenderManager::instance().findContext(tools::hashString("UI")))
    {
        const render::Image picture = screens.readPixels();
        m_texture.setPixels(render::ProceduralTextureResource::Format::Rgba, {},
                            render::computeTextureSize(picture.getSize()));
        m_texture.updatePixelsBgra(reinterpret_cast<const std::uint8_t*>(picture.getPixels().data()),
                                   picture.getSize());
        m_used = vec2f(picture.getSize()) / vec2f(m_texture.getSize());
    }

    void drawFrame()
    {
        render::RenderManager::instance().clearScreen();
        m_context.addQuad({.corners = render::Quad::makeCorners(-1, 1, -1, 1),
                           .textureRect = {.left = 0, .right = m_used.x, .bottom = m_used.y, .top = 0}},
                          &m_texture);
        m_context.flush();
        IPlatform::instance().display();
        glFinish();
    }

private:
    render::Context& m_context;
    render::ProceduralTextureResource m_texture;
    vec2f m_used{};
};

/// Figures that have no goal. They are printed after the rows, in their layout, as the program ends.
class Unjudged {
public:
    struct Figures {
        double samplesWritten = NAN;
        /// Against the floor.
        double frameTime = NAN;
        /// On this machine, so only for comparing two builds in one sitting.
        double framesPerSecond = NAN;
    };

    ~Unjudged()
    {
        for (const auto& [screen, figures] : m_screens) {
            const std::string name(test::getName(screen));
            std::printf("%-64s %7.0f   no goal\n", (name + ": samples written per 100 window pixels").c_str(),
                        figures.samplesWritten);
            std::printf("%-64s %7.2fx  no goal\n",
                        (name + ": frame time against a clear and one window-sized quad").c_str(), figures.frameTime);
            std::printf("%-64s %7.1f   no goal\n", (name + ": frames per second here").c_str(),
                        figures.framesPerSecond);
        }
        if (!m_screens.empty() && !m_hasFragmentCounts)
            std::printf("no fragments counted: the driver lacks GL_ARB_pipeline_statistics_query\n");
    }

    void set(Screen screen, const Figures& figures)
    {
        m_screens[screen] = figures;
        m_hasFragmentCounts = hasFragmentCounts();
    }

private:
    std::map<Screen, Figures> m_screens;
    bool m_hasFragmentCounts = false;
};

Unjudged s_unjudged;

std::string getCounter(Screen screen)
{
    return std::string(test::getName(screen)) + " fragments";
}

struct FrameTimes {
    double againstFloor;
    double framesPerSecond;
};

double getMedian(std::vector<double> values)
{
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::ranges::nth_element(values, middle);
    return *middle;
}

/// Each frame of the screen is followed by one of the floor, so that both see the same machine; the medians count,
/// as a neighbour's bursts make single frames of either far slower.
FrameTimes measureFrameTimes(test::SampleScreens& screens)
{
    using Clock = std::chrono::steady_clock;
    using Seconds = std::chrono::duration<double>;
    Floor floor(screens);
    std::vector<double> screenSeconds;
    std::vector<double> floorSeconds;
    const Clock::time_point end = Clock::now() + (bench::isSmokeTest() ? kSmokeRoundTime : kRoundTime);
    do {
        const Clock::time_point start = Clock::now();
        screens.runFrame();
        const Clock::time_point middle = Clock::now();
        floor.drawFrame();
        screenSeconds.push_back(Seconds(middle - start).count());
        floorSeconds.push_back(Seconds(Clock::now() - middle).count());
    } while (Clock::now() < end);
    const double screen = getMedian(std::move(screenSeconds));
    return {.againstFloor = screen / getMedian(std::move(floorSeconds)), .framesPerSecond = 1 / screen};
}

/// The screens in the order in which a player meets them, as going back would start the game anew.
void sampleScreens(benchmark::State& state)
{
    test::SampleScreens screens;
    for ([[maybe_unused]] const auto run : state) {
        for (const Screen screen : test::kScreens) {
            screens.show(screen);
            const FrameCounts counts = countOneFrame(screens);
            state.counters[getCounter(screen)] = counts.fragmentsShaded / kPixelsPerFigure;
            const FrameTimes times = measureFrameTimes(screens);
            s_unjudged.set(screen, {.samplesWritten = counts.samplesWritten / kPixelsPerFigure,
                                    .frameTime = times.againstFloor,
                                    .framesPerSecond = times.framesPerSecond});
        }
    }
}

BENCHMARK(sampleScreens)->Iterations(1)->Repetitions(1)->UseRealTime();

const bench::Count kTitle("title: fragments shaded per 100 window pixels", "sampleScreens", getCounter(Screen::Title),
                          105);
const bench::Count kWorldMap("world map: fragments shaded per 100 window pixels", "sampleScreens",
                             getCounter(Screen::WorldMap), 250);
const bench::Count kSkirmish("skirmish: fragments shaded per 100 window pixels", "sampleScreens",
                             getCounter(Screen::Skirmish), 450);

} // namespace
