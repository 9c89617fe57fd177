uniform sampler2D u_texSamplers[NUM_TEXTURE_SAMPLERS];
uniform bool u_useTexturing;

in vec2 v_texCoords;
in vec4 v_tint;
flat in vec3 v_light;
flat in vec3 v_glow;
flat in float v_saturation;
flat in uint v_unit;

const vec3 kLuminance = vec3(0.299, 0.587, 0.114);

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
    vec4 tinted = (u_useTexturing ? sampleUnit() : vec4(1.0)) * v_tint;
    vec3 saturated = mix(vec3(dot(tinted.rgb, kLuminance)), tinted.rgb, v_saturation);
    gl_FragColor = vec4(saturated * v_light + v_glow, tinted.a);
}
