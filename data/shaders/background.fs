uniform sampler2D u_texSamplers[NUM_TEXTURE_SAMPLERS];

in vec2 v_texCoords;
in vec4 v_tint;
flat in uint v_unit;

// GLSL 1.30 cannot index samplers with a variable.
vec4 sampleUnit()
{
    if (v_unit == 0u) return texture(u_texSamplers[0], v_texCoords);
    if (v_unit == 1u) return texture(u_texSamplers[1], v_texCoords);
    if (v_unit == 2u) return texture(u_texSamplers[2], v_texCoords);
    if (v_unit == 3u) return texture(u_texSamplers[3], v_texCoords);
    if (v_unit == 4u) return texture(u_texSamplers[4], v_texCoords);
    if (v_unit == 5u) return texture(u_texSamplers[5], v_texCoords);
    if (v_unit == 6u) return texture(u_texSamplers[6], v_texCoords);
    return texture(u_texSamplers[7], v_texCoords);
}

void main()
{
    gl_FragColor = sampleUnit() * v_tint;
}
