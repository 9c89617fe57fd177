/*
 * Turns a GLSL file into a compiled GL shader. load() puts a generated prefix and the file's text
 * into one read buffer, has compile() run on the main thread and then gives the buffer back. The
 * GL name is the only lasting result, and releaseDevice() sets it back to 0 when the shader is
 * unloaded, restored or refused without a log.
 */
#include "engine/render/ShaderResource.h"

#include "engine/io/FileManager.h"
#include "engine/render/ShaderProgram.h"
#include "engine/tools/CriticalError.h"
#include "engine/tools/String.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace kro::render {
namespace {

// GLSL wants #version ahead of everything but comments and white space, so each prefix opens with
// it. The sampler count comes from kTextureUnits, which keeps fragment shaders in step with the
// batch limit of 8.
std::string getPrefix(bool isVertexShader)
{
    if (isVertexShader)
        return "#version 130\n#define a_position gl_Vertex\n";
    return tools::concat("#version 130\nprecision highp float;\n#define NUM_TEXTURE_SAMPLERS ", kTextureUnits, "\n");
}

// The length GL reports counts the terminating null, while the one glGetShaderInfoLog writes back
// does not, so the resize drops that null.
std::string getCompileLog(GLuint shader)
{
    GLsizei length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<std::size_t>(length), '\0');
    glGetShaderInfoLog(shader, length, &length, text.data());
    text.resize(static_cast<std::size_t>(length));
    return text;
}

} // namespace

ShaderResource::ShaderResource(std::string name) : IResource(std::move(name))
{
}

bool ShaderResource::isVertexShader() const
{
    return getName().ends_with(".vs");
}

resource::ResourceState ShaderResource::load()
{
    const io::FilePointer file = io::FileManager::instance().openFile(io::OpenMode::Read, getName());
    if (!file)
        raiseCriticalError(tools::concat("Unable to open file \"", getName(), "\"."));

    const std::string prefix = getPrefix(isVertexShader());
    std::span<std::uint8_t> buffer;
    try {
        buffer = getReadBuffer(prefix.size() + file->getLength());
    } catch (const std::bad_alloc&) {
        raiseCriticalError(
            tools::concat("Out of memory while allocating reading buffer for file \"", getName(), "\"."));
    }
    std::ranges::copy(prefix, buffer.begin());
    // Counts the bytes really read, which may be fewer than the file's length. The text has no
    // terminating null, so compile() depends on this length.
    const std::size_t length = prefix.size() + file->read(buffer.data() + prefix.size(), file->getLength());

    // The lambda borrows the buffer, so the buffer may be released only after compile() has run.
    runOnMainThread([&] { compile({reinterpret_cast<const char*>(buffer.data()), length}); });
    releaseWorkingData();
    return resource::ResourceState::Loaded;
}

void ShaderResource::compile(std::string_view source)
{
    m_glName = glCreateShader(isVertexShader() ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    if (m_glName == 0)
        raiseCriticalError("Failed to create Shader.");

    const GLchar* text = source.data();
    const auto length = static_cast<GLint>(source.size());
    glShaderSource(m_glName, 1, &text, &length);
    glCompileShader(m_glName);

    GLint isCompiled = GL_FALSE;
    glGetShaderiv(m_glName, GL_COMPILE_STATUS, &isCompiled);
    if (isCompiled == GL_TRUE)
        return;
    if (const std::string reason = getCompileLog(m_glName); !reason.empty())
        raiseCriticalError(tools::concat("Error compiling shader from \"", getName(), "\":\n", reason));
    // Leaves the name 0, which ShaderProgram::link() skips.
    releaseDevice();
}

void ShaderResource::unload()
{
    runOnMainThread([this] { releaseDevice(); });
}

// OpenGL keeps a shader for as long as a program has it attached.
void ShaderResource::releaseDevice()
{
    glDeleteShader(std::exchange(m_glName, 0));
}

void ShaderResource::restore()
{
    // compile() overwrites the name without deleting the old shader, so that has to happen first.
    releaseDevice();
    load();
}

} // namespace kro::render
