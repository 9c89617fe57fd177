// What the engine adds to the bare cost of drawing: sprites that are animated, queued, sorted and batched every frame,
// against the same quads drawn from arrays that were filled once.

#include "bench/support/Rows.h"
#include "engine/render/VertexStreams.h"
#include "engine/scene/Sprite.h"
#include "engine/tools/Math.h"
#include "engine/tools/Random.h"
#include "tests/scene/support/SceneWorld.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

namespace {

using namespace kro;

constexpr std::size_t kSpriteCount = 20000;
constexpr int kSpriteSide = 8;
constexpr vec2i kWindowSize{1280, 720};
constexpr float kSpinDegreesPerSecond = 90;
constexpr float kSwayPixels = 20;
constexpr std::chrono::milliseconds kFrameTime{16};

constexpr const char* kVertexShader = R"(
    uniform vec3 u_scale;
    in vec4 a_vertexColor0;
    in vec2 a_texCoords0;
    out vec4 v_tint;
    out vec2 v_texCoords;
    void main()
    {
        gl_Position = vec4(a_position.xyz * u_scale, 1.0);
        v_tint = a_vertexColor0 / 255.0;
        v_texCoords = a_texCoords0;
    })";

constexpr const char* kFragmentShader = R"(
    uniform sampler2D u_texSamplers[NUM_TEXTURE_SAMPLERS];
    in vec4 v_tint;
    in vec2 v_texCoords;
    void main() { gl_FragColor = texture(u_texSamplers[0], v_texCoords) * v_tint; })";

struct Actor {
    scene::Sprite sprite;
    vec2f home{};
    vec2f sway{};
};

class Stage : public test::SceneWorld {
public:
    Stage() : SceneWorld(kWindowSize.x, kWindowSize.y), actors(kSpriteCount)
    {
        write("one_sampler.vs", kVertexShader);
        write("one_sampler.fs", kFragmentShader);
        context = render::Context::createBlended("OneSampler", "one_sampler.vs", "one_sampler.fs", 1);
        getRenderer().addContext(context);
        brush = addBrush("dot", test::makeQuarters(kSpriteSide), 1,
                         {.materialKey = context->getKey(), .spinSpeed = kSpinDegreesPerSecond});

        tools::seedRandom(1);
        const vec2f reach = vec2f(kWindowSize / 2 - kSpriteSide) - kSwayPixels;
        for (Actor& actor : actors) {
            actor.sprite.setBrush(brush);
            actor.sprite.setRotation(tools::random(0, 360));
            actor.home = {tools::random(-reach.x, reach.x), tools::random(-reach.y, reach.y)};
            actor.sway = {tools::random(-kSwayPixels, kSwayPixels), tools::random(-kSwayPixels, kSwayPixels)};
        }
    }

    /// Times frames from the clear to the last pixel, after one that has the driver compile its shaders.
    void measure(benchmark::State& state, const std::function<void()>& draw)
    {
        const auto drawFrame = [&] {
            getRenderer().clearScreen();
            draw();
            glFinish();
        };
        drawFrame();
        for ([[maybe_unused]] const auto frame : state)
            drawFrame();
    }

    tools::TIntrusiveSmartPointer<render::Context> context;
    scene::Brush* brush = nullptr;
    std::vector<Actor> actors;
};

/// One for all rounds: opening a window takes far longer than they do.
Stage& getStage()
{
    static Stage stage;
    return stage;
}

void spritesThroughQueue(benchmark::State& state)
{
    Stage& stage = getStage();
    render::RenderQueue queue;
    stage.measure(state, [&] {
        stage.step(kFrameTime);
        const float swing = std::sin(time::TimeManager::instance().getVirtualSeconds());
        for (Actor& actor : stage.actors) {
            const vec2f position = actor.home + actor.sway * swing;
            actor.sprite.render(queue, position, static_cast<std::int32_t>(position.y));
        }
        stage.getRenderer().renderQueue(queue);
        queue.clear();
    });
}

void quadsFromPrebuiltArrays(benchmark::State& state)
{
    Stage& stage = getStage();
    std::vector<vec2f> positions;
    std::vector<vec2f> textureCoords;
    std::vector<GLuint> indices;
    constexpr float kHalf = kSpriteSide / 2;
    for (const Actor& actor : stage.actors) {
        for (const std::uint16_t index : render::VertexStreams::kQuadIndices)
            indices.push_back(static_cast<GLuint>(positions.size() + index));
        const float cos = std::cos(tools::toRadians(actor.sprite.getRotation()));
        const float sin = std::sin(tools::toRadians(actor.sprite.getRotation()));
        for (const vec2f corner : render::Quad::makeCorners(-kHalf, kHalf, -kHalf, kHalf))
            positions.push_back(actor.home + vec2f(cos * corner.x - sin * corner.y, sin * corner.x + cos * corner.y));
        std::ranges::copy(render::Quad::makeCorners(0, 1, 1, 0), std::back_inserter(textureCoords));
    }
    const std::vector<color> colors(positions.size());

    stage.context->addTexture(stage.brush->getTexture());
    stage.context->apply(0);
    const render::ShaderProgram& program = *stage.context->passes[0].program;
    glVertexPointer(2, GL_FLOAT, 0, positions.data());
    glVertexAttribPointer(program.getLocation(render::Attribute::TexCoords0), 2, GL_FLOAT, GL_FALSE, 0,
                          textureCoords.data());
    glVertexAttribPointer(program.getLocation(render::Attribute::VertexColor0), 4, GL_UNSIGNED_BYTE, GL_FALSE, 0,
                          colors.data());
    stage.measure(state, [&] {
        glDrawRangeElements(GL_TRIANGLES, 0, static_cast<GLuint>(positions.size() - 1),
                            static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, indices.data());
    });
    // Points OpenGL at the engine's own streams again.
    stage.getRenderer().reset();
}

// By the main thread's CPU time: the engine's work, and the driver's vertex work, run there, while the rasteriser's
// threads fill the same pixels for both and would only water the engine's share down.
BENCHMARK(spritesThroughQueue);
BENCHMARK(quadsFromPrebuiltArrays);
const bench::Ratio kSprites("20,000 moving, rotating sprites against prebuilt arrays", "spritesThroughQueue",
                            "quadsFromPrebuiltArrays", 1.25);

} // namespace
