// Smooths a quad's outline: a pixel fades by the share of it that lies beyond an edge.

in vec4 v_color;
in vec2 v_inQuad;

void main()
{
    vec2 pixelsToEdge = (1.0 - abs(v_inQuad)) / max(fwidth(v_inQuad), 1e-6);
    vec2 coverage = clamp(pixelsToEdge + 0.5, 0.0, 1.0);
    gl_FragColor = vec4(v_color.rgb, v_color.a * coverage.x * coverage.y);
}
