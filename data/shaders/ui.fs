// The page is alone in its batch, so it has unit 0. Its pixels are premultiplied, and stay so.

uniform sampler2D u_texSamplers[NUM_TEXTURE_SAMPLERS];
uniform vec4 u_ambientColor;

in vec2 v_texCoords;

void main()
{
    gl_FragColor = texture(u_texSamplers[0], v_texCoords) * vec4(u_ambientColor.rgb, 1.0) * u_ambientColor.a;
}
