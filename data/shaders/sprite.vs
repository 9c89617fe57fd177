// Sprites and terrain. Colours arrive as 0 to 255.

uniform vec2 u_translation;
uniform vec3 u_scale;
uniform vec4 u_ambientColor;

in vec4 a_vertexColor0; // tint
in vec4 a_vertexColor1; // highlight colour
in float a_factor;      // share of the highlight
in float a_saturation0;
in vec2 a_texCoords0;
in uint a_texture0;

out vec2 v_texCoords;
out vec4 v_tint;
flat out vec3 v_light;
flat out vec3 v_glow;
flat out float v_saturation;
flat out uint v_unit;

void main()
{
    gl_Position = vec4((a_position.xyz - vec3(u_translation, 0.0)) * u_scale, 1.0);
    v_texCoords = a_texCoords0;
    v_tint = a_vertexColor0 / 255.0 * vec4(1.0, 1.0, 1.0, u_ambientColor.a);
    v_saturation = a_saturation0;
    v_unit = a_texture0;

    // A highlight shines by itself, so the ambient light dims only the picture's share.
    float highlight = clamp(a_factor, 0.0, 1.0);
    v_light = u_ambientColor.rgb * (1.0 - highlight);
    v_glow = a_vertexColor1.rgb / 255.0 * highlight;
}
