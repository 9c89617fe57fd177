// Backdrops: tinted pictures without saturation and highlight, which the context's offset can scroll.

uniform vec2 u_translation;
uniform vec2 u_offset;
uniform vec3 u_scale;
uniform vec4 u_ambientColor;

in vec4 a_vertexColor0;
in vec2 a_texCoords0;
in uint a_texture0;

out vec2 v_texCoords;
out vec4 v_tint;
flat out uint v_unit;

void main()
{
    gl_Position = vec4((a_position.xyz - vec3(u_translation, 0.0)) * u_scale, 1.0);
    v_texCoords = a_texCoords0 + u_offset;
    v_tint = a_vertexColor0 / 255.0 * u_ambientColor;
    v_unit = a_texture0;
}
