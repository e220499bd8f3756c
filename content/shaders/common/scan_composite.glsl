// The scan scenes' composite: the picture and its glow, stopped down when most of the frame
// is bright surface (scanStopDown), then the vignette and the grain. Include after noise,
// lighting, post and scan.
in vec2 vUV;

uniform sampler2D TextureBlur;
uniform sampler2D Texture1;
uniform float ttime;
uniform float aspect;

void main() {
    vec3 c = texture(Texture1, vUV).rgb;
    vec3 glow = texture(TextureBlur, vUV).rgb;
    c += glow * 0.55;
    c /= scanStopDown(TextureBlur);
    c *= vignette(vUV, aspect);
    c += filmGrain(vUV, ttime) * 0.035;
    c = c / (1.0 + 0.15 * max(c - 0.8, 0.0));   // a soft shoulder, never clipped hard
    gl_FragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
