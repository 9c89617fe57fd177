// As sprite.vs, with depth of field: what lies far below the camera's level turns soft and hazy.

uniform vec2 u_translation;
uniform vec3 u_scale;
uniform vec4 u_ambientColor;
uniform int u_level;

in vec4 a_vertexColor0; // tint
in vec4 a_vertexColor1; // highlight colour
in float a_factor;      // share of the highlight
in float a_saturation0;
in vec2 a_texCoords0;
in uint a_texture0;
in int a_level;

out vec2 v_texCoords;
out vec4 v_tint;
flat out vec3 v_light;
flat out vec3 v_glow;
flat out float v_saturation;
flat out float v_blur;
flat out uint v_unit;

// The camera's level and this many below it are in focus.
const float kSharpLevels = 1.0;
// Sheets leave room around their pictures for two mip levels, no more.
const float kMaxBlur = 2.0;
const float kHazePerBlur = 0.05;
const vec3 kHazeColor = vec3(0.62, 0.68, 0.76);

void main()
{
    gl_Position = vec4((a_position.xyz - vec3(u_translation, 0.0)) * u_scale, 1.0);
    v_texCoords = a_texCoords0;
    v_tint = a_vertexColor0 / 255.0 * vec4(1.0, 1.0, 1.0, u_ambientColor.a);
    v_saturation = a_saturation0;
    v_unit = a_texture0;
    v_blur = clamp(float(u_level) - float(a_level) - kSharpLevels, 0.0, kMaxBlur);

    float haze = v_blur * kHazePerBlur;
    float highlight = clamp(a_factor, 0.0, 1.0);
    vec3 light = u_ambientColor.rgb * (1.0 - highlight);
    v_light = light * (1.0 - haze);
    v_glow = light * kHazeColor * haze + a_vertexColor1.rgb / 255.0 * highlight;
}
