// Quads of one colour that turn about a point, such as line segments.

uniform vec2 u_translation;
uniform vec3 u_scale;
uniform vec4 u_ambientColor;

in vec4 a_vertexColor0;
in vec3 a_rotation; // the point, and the angle in degrees

out vec4 v_color;
out vec2 v_inQuad; // from -1 to 1 between opposite edges

const vec2 kQuadCorners[4] = vec2[4](vec2(-1.0, 1.0), vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(1.0, 1.0));

void main()
{
    float angle = radians(a_rotation.z);
    mat2 turn = mat2(cos(angle), sin(angle), -sin(angle), cos(angle));
    vec2 world = a_rotation.xy + turn * (a_position.xy - a_rotation.xy);

    gl_Position = vec4(vec3(world - u_translation, a_position.z) * u_scale, 1.0);
    v_color = a_vertexColor0 / 255.0 * u_ambientColor;
    v_inQuad = kQuadCorners[gl_VertexID % 4];
}
