// The HTML view's quad, whose corners are in clip space already.

in vec2 a_texCoords0;

out vec2 v_texCoords;

void main()
{
    gl_Position = vec4(a_position.xy, 0.0, 1.0);
    v_texCoords = a_texCoords0;
}
