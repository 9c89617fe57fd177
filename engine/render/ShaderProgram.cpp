/*
 * Links a vertex and a fragment shader into one OpenGL program and records where its inputs are.
 * link() fetches both shaders from the resource manager, attaches those that have a GL name, links
 * them and lets findLocations() fill two tables, which getLocation() indexes by enumerator. Before
 * link() has run, the tables hold zeros and not real locations, so it has to come first, on a
 * thread that has the GL context.
 */
#include "engine/render/ShaderProgram.h"

#include "engine/render/ShaderResource.h"
#include "engine/resource/ResourceManager.h"
#include "engine/tools/CriticalError.h"
#include "engine/tools/String.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace kro::render {
namespace {

// Both in the order of their enumerators.
constexpr std::array<const char*, kAttributeCount> kAttributeNames{
    "a_position",   "a_secondary",   "a_vertexColor0", "a_vertexColor1", "a_texCoords0",
    "a_texCoords1", "a_texCoords2",  "a_texCoords3",   "a_luminosity",   "a_normals",
    "a_scale",      "a_saturation0", "a_saturation1",  "a_rotation",     "a_factor",
    "a_level",      "a_flags",       "a_texture0",     "a_texture1",     "a_texture2",
    "a_texture3",   "a_texture4",    "a_texture5",     "a_texture6",     "a_texture7",
};

// A name missing from either table still compiles: the last entries would be null pointers, and
// the names after the gap would belong to the wrong enumerators.
constexpr std::array<const char*, kUniformCount> kUniformNames{
    "u_translation",  "u_offset",      "u_offsetTable", "u_scale",  "u_ambientColor", "u_texSamplers",
    "u_useTexturing", "u_scissorArea", "u_seed",        "u_factor", "u_level",        "u_frameBufferSize",
};

// Cuts the log at 1023 characters. The array starts zeroed, so it ends in a null even when GL
// writes nothing.
std::string getLinkLog(GLuint program)
{
    constexpr GLsizei kMaxLength = 1024;
    std::array<GLchar, kMaxLength> text{};
    glGetProgramInfoLog(program, kMaxLength, nullptr, text.data());
    return text.data();
}

} // namespace

ShaderProgram::ShaderProgram(std::string vertexPath, std::string fragmentPath)
    : m_vertexPath(std::move(vertexPath))
    , m_fragmentPath(std::move(fragmentPath))
{
}

ShaderProgram::~ShaderProgram()
{
    glDeleteProgram(m_glName);
}

void ShaderProgram::link()
{
    resource::ResourceManager& resources = resource::ResourceManager::instance();
    const tools::Handle<ShaderResource> fragmentShader = resources.get<ShaderResource>(m_fragmentPath);
    const tools::Handle<ShaderResource> vertexShader = resources.get<ShaderResource>(m_vertexPath);

    // On the first call the old name is 0, which glDeleteProgram ignores.
    glDeleteProgram(std::exchange(m_glName, glCreateProgram()));
    if (m_glName == 0)
        raiseCriticalError("Failed to create shader program!");
    // A shader named 0 was refused without a log; it is left out here, and glLinkProgram judges
    // what remains.
    for (const ShaderResource* shader : {vertexShader.get(), fragmentShader.get()}) {
        if (shader && shader->getGlName() != 0)
            glAttachShader(m_glName, shader->getGlName());
    }
    glLinkProgram(m_glName);

    GLint isLinked = GL_FALSE;
    glGetProgramiv(m_glName, GL_LINK_STATUS, &isLinked);
    if (isLinked != GL_TRUE) {
        raiseCriticalError(tools::concat("Shader linking failed for ", m_vertexPath, " && ", m_fragmentPath, ":\n\n",
                                         getLinkLog(m_glName)));
    }
    findLocations();
}

// The linker chooses the locations: with Mesa, an attribute bound to location 0 by hand hides gl_Vertex.
void ShaderProgram::findLocations()
{
    std::ranges::transform(kAttributeNames, m_attributes.begin(),
                           [this](const char* name) { return glGetAttribLocation(m_glName, name); });
    // The prefix of vertex shaders turns a_position into the built-in gl_Vertex, for which the
    // lookup gives -1. The 0 keeps the position from passing for kAbsent.
    m_attributes[static_cast<std::size_t>(Attribute::Position)] = 0;
    std::ranges::transform(kUniformNames, m_uniforms.begin(),
                           [this](const char* name) { return glGetUniformLocation(m_glName, name); });
}

} // namespace kro::render
