// Shapes of one colour, such as the marks on tiles.

uniform vec2 u_translation;
uniform vec3 u_scale;
uniform vec4 u_ambientColor;

in vec4 a_vertexColor0;

out vec4 v_color;

void main()
{
    gl_Position = vec4((a_position.xyz - vec3(u_translation, 0.0)) * u_scale, 1.0);
    v_color = a_vertexColor0 / 255.0 * u_ambientColor;
}
