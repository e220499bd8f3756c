#version 430 compatibility
#include "../common/noise.glsl"
#include "../common/lighting.glsl"
#include "../common/post.glsl"
#include "world.glsl"

in vec3 vWorld;
in vec3 vNormal;
in vec3 vColour;
in vec3 vMesh;
flat in int vRole;

uniform float ttime;
uniform float Refl;
uniform float IsShadow;

layout(location = 0) out vec4 outColour;
layout(location = 1) out vec4 outNormal;
layout(location = 2) out vec4 outMaterial;

// Where the camera stands (the scene's script: level at x = 13, sliding along z for three
// seconds from 13), for the ground seen round a reflection.
vec3 cameraEye() {
    if (ttime >= 13.0 && ttime < 16.0) return vec3(8.0, 0.5, (ttime - 13.0) * 0.4 - 3.0);
    return vec3(13.0, 0.5, 0.0);
}

// A reflection in the wet ground: the ground the eye sees there, with the mirrored surface's
// light laid over it, broken by ripples and fading with depth, so it reads as the thing
// above mirrored, not as a dark shape standing in the ground.
vec3 reflectionOverGround(vec3 lit) {
    vec3 eye = cameraEye();
    vec3 dir = normalize(vWorld - eye);
    vec3 ground = darkGround(dir, eye.y, ttime);
    // Ripples on the ground where the eye meets it, long across the view and short in depth,
    // so they break the mirror image into bands as a wet floor does (laid on the mirrored
    // points themselves they ran down the image as stripes, and it read as a fluted column).
    vec2 wet = eye.xz + dir.xz * (eye.y / max(-dir.y, 1e-4));
    float ripple = smoothstep(0.25, 0.75, valueNoise2(vec2(wet.x * 2.4 + ttime * 0.3, wet.y * 0.45)));
    float fade = exp(vWorld.y * 0.22);   // y is below the ground here
    return ground + lit * 0.55 * (0.3 + 0.7 * ripple) * fade;
}

void main() {
    vec3 n = normalize(vNormal);
    // The mirror turns the triangles' winding round: a mirrored copy shows its back faces.
    bool front = Refl > 0.5 ? !gl_FrontFacing : gl_FrontFacing;
    if (!front) n = -n;
    // A mirrored copy is lit as the surface above it is: the light does not mirror.
    vec3 litNormal = Refl > 0.5 ? vec3(n.x, -n.y, n.z) : n;
    vec3 light = keyFill(litNormal);
    vec3 albedo;
    float glow = 0.0;
    float hazeDensity = 0.02;

    if (vRole <= 1) {
        // The colossus: a pale ghost in the haze, which takes a warm rim from t = 8.
        float rim = pow(1.0 - abs(n.x), 3.0) * smoothstep(8.0, 14.0, ttime) * float(vRole);
        vec3 ghost = kHaze * (1.7 + 0.5 * max(litNormal.y, 0.0)) + vec3(0.16, 0.11, 0.06) * rim;
        if (Refl > 0.5) ghost = reflectionOverGround(ghost * 0.35);
        outColour = vec4(ghost, 1.0);
        outNormal = vec4(packNormal(n), 1.0);
        outMaterial = vec4(0.0, 0.0, 0.0, 1.0);
        return;
    } else if (vRole == 2) {
        // The statue: marble that shows only once its particles have gathered, from the
        // plinth up, through a dissolving noise front.
        float front = (ttime - 20.0) * 0.55;
        float height = vMesh.y / kStatueHeight;
        float edge = front - height + 0.25 * (valueNoise3(vMesh * 7.0) - 0.5);
        if (edge < 0.0) discard;
        vec3 marble = vec3(0.90, 0.88, 0.84) * (0.85 + 0.15 * fbm2(vMesh.xy * 9.0));
        albedo = marble;
        glow = 1.0 - smoothstep(0.0, 0.15, edge);
        hazeDensity = 0.01;
    } else {
        // Rocky islands: dark stone with the mesh's own tint.
        float rock = fbm2(vWorld.xz * 0.2) * 0.6 + 0.4;
        albedo = mix(vec3(0.07, 0.07, 0.075), vColour * 0.25, 0.35) * rock;
        hazeDensity = 0.018;
    }

    vec3 c = albedo * light + vec3(1.0, 0.75, 0.45) * glow;
    float dist = length(vWorld - vec3(13.0, 0.5, 0.0));
    c = applyHaze(c, dist, hazeDensity);
    if (Refl > 0.5) c = reflectionOverGround(c);
    outColour = vec4(c, 1.0);
    outNormal = vec4(packNormal(n), 1.0);
    // A reflection is a picture in the wet ground: the occlusion pass would shade the mirrored
    // copy's own folds and hollows (its depths lie below the ground) and leave it darker than
    // the ground round it, a dark column under the statue.
    float occlusion = Refl > 0.5 ? 0.0 : (vRole == 2 ? 1.0 : 0.3);
    outMaterial = vec4(glow, 0.0, occlusion, 1.0);
}
