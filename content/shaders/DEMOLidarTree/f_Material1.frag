#version 430 compatibility
#include "../common/noise.glsl"
#include "../common/lighting.glsl"
#include "../common/scan.glsl"
#include "lidar_tree.glsl"

in vec3 vWorld;
in vec3 vNormal;
in vec3 vViewNormal;
in vec3 vColour;
in float vDist;

uniform float IsBlack;
uniform float ttime;

layout(location = 0) out vec4 outColour;
layout(location = 1) out vec4 outNormal;
layout(location = 2) out vec4 outMaterial;

// The bake's cameras: 65 degrees over 1000 texels, clip planes 0.01 and 50.
const float kBakeNear = 0.01;
const float kBakeFar = 50.0;

// How far apart the points that the bake keeps around this texel stand, in metres: the
// texel's own footprint on the surface (range x angular step, stretched where the surface is
// seen at a slant), widened by the bake's thinning, which keeps one texel in (int)(f^2 + 3)
// at f = 10 - range, and narrowed by the passes that see the same surface (about three).
float bakeSpacing() {
    float footprint = sqrt(length(dFdx(vWorld)) * length(dFdy(vWorld)));
    float ndc = gl_FragCoord.z * 2.0 - 1.0;
    float range = 2.0 * kBakeNear * kBakeFar / (kBakeFar + kBakeNear - ndc * (kBakeFar - kBakeNear));
    float f = clamp(10.0 - range, 0.0, 10.0);
    return footprint * sqrt(floor(f * f + 3.0) / 3.0);
}

// The record's fourth value as the scan clouds carry it: the occlusion term (ten times the
// visibility) in the upper ten bits of a 16-bit code, the spacing in its lower six as
// 5 mm x 2^(code / 8); read as one number it is still the occlusion term (scanSpacing takes it
// apart).
float bakeRecord(float visibility, float spacing) {
    float occlusion = floor(clamp(visibility, 0.0, 1.0) * 1023.0 + 0.5);
    float code = clamp(floor(8.0 * log2(max(spacing, 0.005) / 0.005) + 0.5), 0.0, 63.0);
    return (occlusion * 64.0 + code) / 6553.5;
}

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    if (IsBlack < 0.5) {
        // The bake: the position, and as fourth value an occlusion term in 0..10 with the
        // spacing under it, like the scan files carry: open where the surface faces the sky
        // and stands high, dark low down and on faces that look sideways or down (the
        // insides of crowns, under walls).
        float sky = clamp(0.5 + 0.5 * n.y, 0.0, 1.0);
        float lift = smoothstep(-0.5, 3.5, vWorld.y);
        float shade = 0.8 + 0.2 * clamp(dot(vColour, vec3(0.333)), 0.0, 1.0);
        float visibility = clamp(pow(sky, 1.3) * mix(0.55, 1.0, lift) * shade, 0.0, 1.0);
        outColour = vec4(vWorld, bakeRecord(visibility, bakeSpacing()));
        outNormal = vec4(packNormal(n), 1.0);
        outMaterial = vec4(0.0, kKindPoint, 0.0, 1.0);
        return;
    }
    // A figure as the scan caught it: shaded like the scan points round it by how much of the
    // sky its surface faces (pale on shoulders and heads, dark underneath), a little darker
    // than the ground so it stands out, and shaded at its edges by the eye-dome pass like
    // every point: the walkers read as scanned people, not as cut-outs.
    float sky = clamp(0.5 + 0.5 * n.y, 0.0, 1.0);
    float occlusion = 10.0 * clamp(0.2 + 0.55 * sky, 0.0, 1.0);
    vec3 c = scanColour(occlusion, vWorld.y, vDist, 0.022) * 0.75;
    outColour = vec4(c, 0.0);
    outNormal = vec4(packNormal(n), 1.0);
    outMaterial = vec4(0.0, kKindPoint, 0.0, 1.0);
}
