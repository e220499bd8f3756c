#version 430 compatibility
// The rainbow scene's spectral meshes. Above the ground, the animals as the crowd's particles
// show them: the spectrum the crowd wears at that place and time, shaded by the particles'
// light, the mesh's own colours keeping its markings, in a grain of round points fixed to the
// animal, with the bright band crossing them. Below the ground (a mirrored copy: the crowd's
// and the animals' reflections in wet ground) the spectrum dim and broken by ripples, fading
// with depth.
#include "noise.glsl"
#include "lighting.glsl"
#include "rainbow_hues.glsl"

in vec3 vWorld;
in vec3 vNormal;
in vec3 vColour;

uniform float ttime;
uniform mat4 MV;
uniform mat4 Local;

layout(location = 0) out vec4 outColour;
layout(location = 1) out vec4 outNormal;
layout(location = 2) out vec4 outMaterial;

// World size of one grain: about a particle's spacing on the crowd at the animals' distance.
const float kGrain = 0.021;

void reflection() {
    vec3 mirroredAt = vec3(vWorld.x, -vWorld.y, vWorld.z);
    float ripple = 0.5 + 0.5 * valueNoise2(vWorld.xz * vec2(1.2, 5.0) + vec2(0.0, ttime * 0.45));
    vec3 c = spectrum(crowdHue(mirroredAt, ttime)) * 0.32 * ripple * exp(vWorld.y * 0.5);
    vec3 n = normalize(vNormal);
    outColour = vec4(c, 1.0);
    outNormal = vec4(packNormal(gl_FrontFacing ? n : -n), 1.0);
    outMaterial = vec4(0.0, 0.0, 0.2, 1.0);
}

void main() {
    if (vWorld.y < -0.002) {
        reflection();
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    // The grain, in the animal's own frame so that it runs with it: round points scattered at
    // random, one to a cell (the nearest point's distance), each of its own brightness, darker
    // between the points as between particles.
    vec3 own = (inverse(Local) * vec4(vWorld, 1.0)).xyz / kGrain;
    vec3 cell = floor(own);
    vec3 f = own - cell;
    float nearest = 4.0;
    float r = 0.5;
    for (int k = -1; k <= 1; ++k)
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i) {
                vec3 o = vec3(float(i), float(j), float(k));
                vec3 id = cell + o;
                vec3 at = o + vec3(hash13(id), hash13(id + vec3(17.0, 5.0, 11.0)), hash13(id + vec3(3.0, 29.0, 7.0)));
                float d = length(at - f);
                if (d < nearest) {
                    nearest = d;
                    r = hash13(id + vec3(41.0, 13.0, 23.0));
                }
            }
    float radius = 0.5;
    float point = 1.0 - smoothstep(radius * 0.6, radius, nearest);
    float sphere = 0.72 + 0.28 * sqrt(max(1.0 - (nearest * nearest) / (radius * radius), 0.0));

    // The particles' light: the same key and fill, no sheen.
    float key = clamp(dot(n, normalize(kKeyDir)), 0.0, 1.0);
    float fill = clamp(dot(n, normalize(kFillDir)), 0.0, 1.0);
    float shade = 0.42 + 0.42 * key + 0.16 * fill;
    float detail = 0.55 + 0.45 * clamp(dot(clamp(vColour, 0.0, 1.0), vec3(0.299, 0.587, 0.114)) * 1.3, 0.0, 1.0);
    vec3 c = spectrum(crowdHue(vWorld, ttime)) * shade * detail * 0.82;
    vec4 clip = MV * vec4(vWorld, 1.0);
    float sx = clip.w > 0.01 ? clip.x / clip.w : 2.0;
    float bandAt = mod(ttime * 0.55, 2.4) - 1.2;
    float band = exp(-pow((sx - bandAt) * 4.0, 2.0));
    c = mix(c, vec3(dot(c, vec3(0.333))) + c * 0.5, 0.25 * band) * (1.0 + 0.3 * band);
    // The grain fades out where its cells come smaller than a pixel (it would only shimmer).
    float cellsPerPixel = length(fwidth(own));
    float grain = 1.0 - smoothstep(0.45, 0.9, cellsPerPixel);
    c *= mix(1.0, (0.86 + 0.26 * r) * mix(0.72, sphere * 1.06, point), grain);

    float top = max(c.r, max(c.g, c.b));
    float saturation = top > 1e-4 ? 1.0 - min(c.r, min(c.g, c.b)) / top : 0.0;
    outColour = vec4(c, 1.0);
    outNormal = vec4(packNormal(n), 1.0);
    outMaterial = vec4(0.3 * saturation * smoothstep(0.25, 0.7, top), 1.0, 0.25, 1.0);
}
