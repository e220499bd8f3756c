// The scan scenes' occlusion pass: the points darkened where the depth buffer says they sit
// in a hollow, hazed by distance and graded; behind them the night. Alpha carries how much of
// the pixel glows. The including shader defines scanBackground(uv) before this file.
// Needs noise.glsl, lighting.glsl, post.glsl and scan.glsl first.

in vec2 vUV;

uniform sampler2D Texture1;      // colour
uniform sampler2D Texture2;      // packed normal
uniform sampler2D Texture3;      // x glow, y scan, z occlusion weight
uniform sampler2D TextureDepth;
uniform float ttime;

vec3 scanBackground(vec2 uv, vec2 resolution);

// How strongly the eye-dome shading darkens edges and creases.
const float kScanEyeDome = 0.55;

void main() {
    vec2 resolution = vec2(textureSize(TextureDepth, 0));
    vec2 texel = 1.0 / resolution;
    // The neighbour ring grows with the picture, so 640 x 360 and 1280 x 720 look alike.
    float scale = max(1.0, resolution.y / 360.0);
    float radius = scale * 1.4;
    float d = texture(TextureDepth, vUV).r;
    vec3 c;
    if (d >= 0.99999) {
        c = scanBackground(vUV, resolution);
        // A gap inside a surface takes the surface's colour; the rim of a silhouette stays
        // sharp against the night.
        vec4 fill = scanFillGap(Texture1, TextureDepth, vUV, texel, scale * 1.5, 6);
        c = mix(c, fill.rgb, fill.a);
    } else {
        vec3 colour = texture(Texture1, vUV).rgb;
        vec4 material = texture(Texture3, vUV);
        float z = scanLinearDepth(d);
        // Near points stand at the size cap (1.5 % of the width). Each sprite is flat, so the
        // surface's slope is measured a sprite's width out, across its neighbours; and a step
        // of that many pixels of slope between two sprites is no crease.
        float sprite = max(2.0, resolution.x * 0.015);
        ScanPlane plane = scanPlaneAt(TextureDepth, vUV, texel, d, kScanNear, kScanFar, max(radius * 2.5, sprite));
        float ao = scanOcclusion(TextureDepth, vUV, resolution, plane, z, 0.0012);
        vec3 calm;
        float edl = scanSurfaceShade(Texture1, TextureDepth, vUV, texel, plane, colour, kScanNear, kScanFar, radius,
                                     sprite, kScanEyeDome, calm);
        // Far away the shading fades with the haze, so the horizon does not crawl.
        edl = mix(1.0, edl, exp(-max(z - 0.02, 0.0) / 0.05));
        c = calm * mix(1.0, ao, material.z * 0.6) * mix(0.45, 1.0, edl);
    }
    c = grade(c);
    gl_FragColor = vec4(c, smoothstep(0.6, 1.0, luma(c)) * 0.8);
}
