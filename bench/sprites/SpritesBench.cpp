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
/// Timed frames of one way in a turn, after an untimed one that has OpenGL switch over to that way.
constexpr int kFramesPerTurn = 3;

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

/// The engine's way: every frame animates, queues, sorts and batches the sprites.
class SpritesThroughQueue {
public:
    explicit SpritesThroughQueue(Stage& stage) : m_stage(stage) {}

    void drawFrame()
    {
        m_stage.step(kFrameTime);
        const float swing = std::sin(time::TimeManager::instance().getVirtualSeconds());
        for (Actor& actor : m_stage.actors) {
            const vec2f position = actor.home + actor.sway * swing;
            actor.sprite.render(m_queue, position, static_cast<std::int32_t>(position.y));
        }
        m_stage.getRenderer().renderQueue(m_queue);
        m_queue.clear();
    }

private:
    Stage& m_stage;
    render::RenderQueue m_queue;
};

/// The baseline: the same quads, where the sprites stand at first, from arrays filled once and drawn in one call.
class QuadsFromPrebuiltArrays {
public:
    explicit QuadsFromPrebuiltArrays(Stage& stage) : m_stage(stage)
    {
        constexpr float kHalf = kSpriteSide / 2;
        for (const Actor& actor : stage.actors) {
            for (const std::uint16_t index : render::VertexStreams::kQuadIndices)
                m_indices.push_back(static_cast<GLuint>(m_positions.size() + index));
            const float cos = std::cos(tools::toRadians(actor.sprite.getRotation()));
            const float sin = std::sin(tools::toRadians(actor.sprite.getRotation()));
            for (const vec2f corner : render::Quad::makeCorners(-kHalf, kHalf, -kHalf, kHalf))
                m_positions.push_back(actor.home +
                                      vec2f(cos * corner.x - sin * corner.y, sin * corner.x + cos * corner.y));
            std::ranges::copy(render::Quad::makeCorners(0, 1, 1, 0), std::back_inserter(m_textureCoords));
        }
        m_colors.resize(m_positions.size());
    }

    void drawFrame()
    {
        if (!m_isBound)
            bind();
        glDrawRangeElements(GL_TRIANGLES, 0, static_cast<GLuint>(m_positions.size() - 1),
                            static_cast<GLsizei>(m_indices.size()), GL_UNSIGNED_INT, m_indices.data());
    }

    /// Points OpenGL at the engine's streams again. The engine's next frame starts by binding the inputs of its
    /// program anew; only the positions, which it binds once, need to be put back.
    void unbind()
    {
        if (!std::exchange(m_isBound, false))
            return;
        glVertexPointer(m_engineStream.size, m_engineStream.type, m_engineStream.stride, m_engineStream.pointer);
    }

private:
    struct PositionStream {
        GLint size = 0;
        GLenum type = 0;
        GLsizei stride = 0;
        GLvoid* pointer = nullptr;
    };

    void bind()
    {
        GLint type = 0;
        glGetIntegerv(GL_VERTEX_ARRAY_SIZE, &m_engineStream.size);
        glGetIntegerv(GL_VERTEX_ARRAY_TYPE, &type);
        glGetIntegerv(GL_VERTEX_ARRAY_STRIDE, &m_engineStream.stride);
        glGetPointerv(GL_VERTEX_ARRAY_POINTER, &m_engineStream.pointer);
        m_engineStream.type = static_cast<GLenum>(type);

        m_stage.context->addTexture(m_stage.brush->getTexture());
        m_stage.context->apply(0);
        const render::ShaderProgram& program = *m_stage.context->passes[0].program;
        glVertexPointer(2, GL_FLOAT, 0, m_positions.data());
        glVertexAttribPointer(program.getLocation(render::Attribute::TexCoords0), 2, GL_FLOAT, GL_FALSE, 0,
                              m_textureCoords.data());
        glVertexAttribPointer(program.getLocation(render::Attribute::VertexColor0), 4, GL_UNSIGNED_BYTE, GL_FALSE, 0,
                              m_colors.data());
        m_isBound = true;
    }

    Stage& m_stage;
    std::vector<vec2f> m_positions;
    std::vector<vec2f> m_textureCoords;
    std::vector<color> m_colors;
    std::vector<GLuint> m_indices;
    PositionStream m_engineStream;
    bool m_isBound = false;
};

/// Frames of both ways in turns, each from the clear to the last pixel, so that both meet the same neighbours.
void spritesInTurns(benchmark::State& state)
{
    Stage& stage = getStage();
    SpritesThroughQueue sprites(stage);
    QuadsFromPrebuiltArrays quads(stage);
    const auto frame = [&stage](auto& way) {
        stage.getRenderer().clearScreen();
        way.drawFrame();
        glFinish();
    };
    bench::timeInTurns(
        state, kFramesPerTurn,
        [&] {
            quads.unbind();
            frame(sprites);
        },
        [&] { frame(quads); });
    quads.unbind();
}

// By the main thread's CPU time: the engine's work, and the driver's vertex work, run there, while the rasteriser's
// threads fill the same pixels for both and would only water the engine's share down.
BENCHMARK(spritesInTurns)->Iterations(1);
const bench::InTurns kSprites("20,000 moving, rotating sprites against prebuilt arrays", "spritesInTurns", 1.25);

} // namespace
