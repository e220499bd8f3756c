#version 430 compatibility
// The first post pass: the night behind the scan, haze by distance, and the grade. Alpha
// carries how much of the pixel should glow.
//
// Units as the scene binds them: 0 the scene colour ("Texture1"), 1 the scene depth
// ("Texture1Depth"; "Texture2" shares that unit), 2 the material output ("Texture3": x glow,
// y kind), 3 the depth again ("TextureDepth"), 30 the sky image. "MVP" is the scene camera.
#include "../common/noise.glsl"
#include "../common/lighting.glsl"
#include "../common/post.glsl"
#include "../common/scan.glsl"
#include "lidar_tree.glsl"

in vec2 vUV;

uniform sampler2D Texture1;
uniform sampler2D Texture1Depth;
uniform sampler2D Texture3;
uniform sampler2D TextureDepth;
uniform sampler2D Skybox;
uniform mat4 MVP;
uniform vec3 resolution;
uniform vec3 mouse;
uniform float time;
uniform float PosY;

// How strongly the eye-dome shading darkens the scan's edges and creases.
const float kEyeDome = 0.55;

// From the sky cube's last frame on, the sky image itself is drawn here.
const float kSkyImageFrom = 30.4;

// The scanner's rings on the ground between the scan's leaving and the mosaic's shot (scene
// time 42.2 .. 43.6): lines of equal elevation from a head 1.7 units above the plaza, about
// seventy centimetres apart at ten metres, within the landscape. 0 outside that stretch.
// Called for every pixel (it takes screen derivatives); `dir` is the view ray.
float scanRingGlow(vec3 nearPoint, vec3 dir, float t) {
    float stretch = smoothstep(42.2, 42.95, t) * (1.0 - step(43.6, t));
    if (stretch <= 0.0) return 0.0;
    vec3 ground = nearPoint + dir * (max(nearPoint.y, 0.05) / max(-dir.y, 1e-4));
    float r = length(ground.xz - vec2(0.0, 6.0));
    float elevation = atan(1.7, max(r, 0.5)) / 0.012;
    float width = fwidth(elevation);
    float halfWidth = max(0.03, width * 0.5);
    float line = 1.0 - smoothstep(halfWidth, halfWidth + width, abs(fract(elevation + 0.5) - 0.5));
    // Where the rings crowd closer than a few pixels they merge into an even glow.
    line = mix(line, 0.15, smoothstep(0.25, 0.6, width));
    float inside = 1.0 - smoothstep(20.0, 25.0, max(abs(ground.x), abs(ground.z)));
    return stretch * inside * step(dir.y, 0.0) * (0.35 + 0.65 * line);
}

vec3 unproject(mat4 inverseMVP, vec2 uv, float z) {
    vec4 p = inverseMVP * vec4(uv * 2.0 - 1.0, z, 1.0);
    return p.xyz / p.w;
}

void main() {
    vec3 colour = texture(Texture1, vUV).rgb;
    float d = texture(TextureDepth, vUV).r;
    vec4 material = texture(Texture3, vUV);
    mat4 inverseMVP = inverse(MVP);
    vec3 nearPoint = unproject(inverseMVP, vUV, -1.0);
    vec3 dir = normalize(unproject(inverseMVP, vUV, 1.0) - nearPoint);

    float rings = scanRingGlow(nearPoint, dir, time);
    vec2 texel = 1.0 / vec2(textureSize(TextureDepth, 0));
    float edlRadius = max(1.0, resolution.y / 360.0) * 1.4;
    vec3 c;
    float glow = 0.0;
    if (d >= 0.99999) {
        // Nothing of the scene here: the night. Up to 30.4 the sky cube has added its stars
        // (they are in the colour already); from then on the sky image comes from here.
        // A haze that is brightest at the horizon and fades smoothly up into the night and
        // down into the dark ground.
        float up = clamp(dir.y, 0.0, 1.0);
        vec3 night = mix(kHaze * 0.9, vec3(0.012, 0.015, 0.026), pow(up, 0.5));
        if (dir.y < 0.0) night = mix(kHaze * 0.9, vec3(0.02, 0.02, 0.024), smoothstep(0.0, 0.25, -dir.y));
        if (time >= kSkyImageFrom) night = dir.y >= 0.0 ? nightSky(Skybox, dir) : night;
        if (dir.y < 0.0) {
            // Ground that no point covers (the scan's shadows, the plaza under the mosaic) is
            // still ground: dimly lit by what stands round it, hazed like the scan, so a shadow
            // is a soft dark patch on the surface, not a hole into the night.
            float groundDist = max(nearPoint.y, 0.05) / max(-dir.y, 1e-4);
            vec3 ground = nearPoint + dir * groundDist;
            // Beyond the landscape's edge (25 units out) the ground sinks into the night.
            float beyond = smoothstep(23.0, 34.0, max(abs(ground.x), abs(ground.z)));
            vec3 fill = scanShade(6.0) * 0.26 * (1.0 - 0.7 * beyond);
            // As the scan leaves before the mosaic's shot, the scanner's rings stay on the
            // ground and glow, so the picture passes from the scan to the frame through them
            // and not through an empty night.
            fill = mix(fill, scanShade(10.0) * 0.4, rings * 0.3) + vec3(0.95, 0.85, 0.66) * rings * 0.3;
            night = applyHaze(fill, groundDist, 0.012);
        }
        c = night + colour;
        // A gap between the points of a near surface takes their colour.
        vec4 fill = scanFillGap(Texture1, TextureDepth, vUV, texel, max(1.0, resolution.y / 360.0) * 1.5, 6);
        c = mix(c, fill.rgb, fill.a);
    } else {
        float z = sceneDepth(d);
        c = colour;
        // Eye-dome shading: edges and creases of the scan darken, faces stay lit; it fades
        // with distance so the far landscape does not crawl.
        if (abs(material.y - kKindPoint) < 0.1) {
            // The slope is measured a sprite's width out (each sprite is flat); a step of
            // that many pixels of slope between two sprites is no crease.
            float sprite = max(2.0, resolution.x * 0.01);   // the points' size cap
            ScanPlane plane = scanPlaneAt(TextureDepth, vUV, texel, d, kSceneNear, kSceneFar, max(edlRadius * 2.5, sprite));
            float edl = scanSurfaceShade(Texture1, TextureDepth, vUV, texel, plane, colour, kSceneNear, kSceneFar,
                                         edlRadius, sprite, kEyeDome, c);
            edl = mix(1.0, edl, exp(-max(z - 15.0, 0.0) / 40.0));
            c *= mix(0.45, 1.0, edl);
        }
        // Silhouettes keep their ink; everything else sinks into the haze with distance.
        if (abs(material.y - kKindSilhouette) > 0.1) c = applyHaze(c, z, 0.006);
        glow = material.x;
    }
    c = grade(c);
    // Bright surfaces glow; the stars stay sharp.
    if (d < 0.99999) glow = max(glow, smoothstep(0.6, 1.0, luma(c)) * 0.6);
    gl_FragColor = vec4(c, glow);
}
