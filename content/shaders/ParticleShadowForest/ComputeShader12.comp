#version 430 compatibility
// The standing figures, between the two trees: they condense out of a low mist at the start
// and then stand still, breathing a little in the night air.
#include "../common/noise.glsl"
#include "../common/lighting.glsl"
#include "../common/particle_step.glsl"
#include "forest.glsl"

float particleGather(vec3 target, uint i);

vec3 particleTarget(vec3 meshPoint, uint i, out float visible) {
    vec3 target = meshPoint * kStandingScale + kStandingOffset + vec3(PosX, PosY, 0.0);
    visible = 1.0;
    // Dust carried off at the end thins out as it goes: each grain is gone at its own point of
    // the way, so the plume frays into the mist instead of standing in it as dark points.
    if (ttime > 22.0 && particleGather(target, i) > 0.2 + 0.6 * hash1(i, 22u)) visible = 0.0;
    return target;
}

// The lead-in: the figures rise out of dust lying at their feet. At the end (once the trees
// have stopped growing) the same offset carries them off again: up and away toward the moon,
// in plumes, heads first.
vec3 particleScatter(vec3 target, uint i) {
    vec3 r = vec3(hash1(i, 11u), hash1(i, 12u), hash1(i, 13u)) * 2.0 - 1.0;
    if (ttime > 22.0) {
        // A plume: it widens as it rises, round in plan (a box of offsets stood as a block).
        float rise = 1.2 + 3.5 * hash1(i, 14u) * hash1(i, 19u);
        float a = hash1(i, 11u) * 6.2831853;
        vec2 spread = vec2(cos(a), sin(a)) * sqrt(hash1(i, 12u)) * (0.35 + 0.3 * rise);
        return normalize(kMoonDir) * vec3(3.0, 0.0, 3.0) * (0.4 + hash1(i, 20u)) + vec3(spread.x, rise, spread.y);
    }
    return vec3(r.x * 0.8, 0.03 + 0.08 * hash1(i, 14u) - target.y, r.z * 0.8);
}

// Feet first, heads last, between scene times 0.5 and about 7; in the scene's last seconds
// they let go again, heads first, from 23.
float particleGather(vec3 target, uint i) {
    float height = clamp(target.y / 1.9, 0.0, 1.0);
    float start = 0.5 + height * 3.0 + hash1(i, 18u) * 1.5;
    float leave = 23.0 + (1.0 - height) * 3.5 + hash1(i, 21u) * 1.5;
    return 1.0 - smoothstep(start, start + 2.5, ttime) + smoothstep(leave, leave + 2.5, ttime);
}

float particleChaseRate(float age, uint i) {
    return 3.0 * (0.8 + 0.4 * hash1(i, 15u));
}

float particleTurbulence(float age, float cell, uint i) {
    float gust = smoothstep(0.7, 0.95, valueNoise2(vec2(cell * 61.0, ttime * 0.25)));
    float away = smoothstep(23.0, 26.0, ttime) * (0.3 + 0.5 * cell);   // the closing wind
    return 0.006 + gust * 0.12 + 0.006 * hash1(i, 16u) + away;
}

vec4 particleColour(vec3 sampleColour, vec3 sampleNormal, vec3 target, float speed, float age, uint i) {
    // The normal texture keeps only the positive half of each component (8-bit, unsigned):
    // enough for a key light from +x +y +z.
    float key = clamp(dot(max(sampleNormal, vec3(0.0)), normalize(vec3(0.6, 0.7, 0.5))), 0.0, 1.0);
    float height = clamp(target.y / 1.9, 0.0, 1.0);
    vec3 c = mix(kPale, sampleColour, 0.15);
    c *= 0.4 + 0.6 * key;
    c *= 0.65 + 0.35 * height;
    c += vec3(0.12, 0.09, 0.06) * clamp(speed * 0.15, 0.0, 1.0);
    // Dust still lying at the figures' feet is dim and fine.
    float waiting = particleGather(target, i);
    if (ttime > 22.0) {
        // Dust carried off at the end glows a little as it goes and pales into the mist's own
        // light (darkened, it stood against the sky as a dark block of haze).
        c += vec3(0.1, 0.08, 0.05) * clamp(waiting * 2.0, 0.0, 1.0) * (1.0 - waiting);
        c = mix(c, kForestHaze * 3.2, smoothstep(0.0, 0.8, waiting));
    } else {
        c *= mix(1.0, 0.12, waiting);
    }
    return vec4(c, (0.8 + 0.4 * hash1(i, 17u)) * mix(1.0, 0.4, waiting));
}
