// The scan scenes' composite: the picture and its glow, stopped down when most of the frame
// is bright surface (the camera low over open paving), so that such a frame sits with the
// rest of the survey instead of washing out; then the vignette and the grain. Include after
// noise, lighting and post.
in vec2 vUV;

uniform sampler2D TextureBlur;
uniform sampler2D Texture1;
uniform float ttime;
uniform float aspect;

// How much of the frame glows: the quarter-size glow source on a coarse grid. It is wide and
// soft, so sixteen taps follow the picture smoothly as the camera moves.
float scanFrameGlow() {
    float sum = 0.0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) sum += luma(texture(TextureBlur, (vec2(x, y) + 0.5) / 4.0).rgb);
    return sum / 16.0;
}

void main() {
    vec3 c = texture(Texture1, vUV).rgb;
    vec3 glow = texture(TextureBlur, vUV).rgb;
    c += glow * 0.55;
    c /= 1.0 + 5.0 * max(scanFrameGlow() - 0.06, 0.0);
    c *= vignette(vUV, aspect);
    c += filmGrain(vUV, ttime) * 0.035;
    c = c / (1.0 + 0.15 * max(c - 0.8, 0.0));   // a soft shoulder, never clipped hard
    gl_FragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
