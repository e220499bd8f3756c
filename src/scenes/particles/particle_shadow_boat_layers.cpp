#include "scenes/particles/particle_shadow_boat_layers.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "scenes/particles/particle_shadow_boat_timeline.h"

namespace boat {

namespace {

constexpr float kTwoPi = 6.2831853f;

uint32_t mix32(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// 0..1 from an element index and a stream number.
float hash01(uint32_t i, uint32_t stream) {
    return static_cast<float>(mix32(i * 0x9e3779b9u + stream * 0x85ebca6bu) >> 8) * (1.0f / 16777216.0f);
}

float clamp01(float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }

ColouredVertex vertex(const TVector& p, float r, float g, float b, float a) { return {p.x, p.y, p.z, r, g, b, a}; }

}  // namespace

int makeStars(const TVector& eye, ColouredVertex* out) {
    for (int i = 0; i < kStars; ++i) {
        const uint32_t n = static_cast<uint32_t>(i);
        const float azimuth = hash01(n, 1) * kTwoPi;
        const float up = 0.03f + 0.97f * std::pow(hash01(n, 2), 0.8f);   // sin of the elevation
        const float flat = std::sqrt(1.0f - up * up);
        const TVector dir(flat * std::cos(azimuth), up, flat * std::sin(azimuth));
        const float bright = 0.25f + 0.75f * std::pow(hash01(n, 3), 3.0f);
        const float fade = clamp01((up - 0.03f) * 12.0f);   // lost in the haze at the horizon
        const float warm = hash01(n, 4) * 0.15f;
        out[i] = vertex(eye + dir * 200.0f, bright * (0.85f + warm), bright * 0.9f, bright * (1.0f - warm), fade);
    }
    return kStars;
}

int makeSkyGlow(const TVector& eye, ColouredVertex* out) {
    int count = 0;
    const float radius = 200.0f;
    // The band: brightest on the horizon, on the moon's side most, fading up the sky and, as
    // its reflection, down into the water.
    for (int s = 0; s < kSkySegments; ++s) {
        const float a0 = kTwoPi * static_cast<float>(s) / kSkySegments;
        const float a1 = kTwoPi * static_cast<float>(s + 1) / kSkySegments;
        const TVector d0(std::cos(a0), 0.0f, std::sin(a0)), d1(std::cos(a1), 0.0f, std::sin(a1));
        const float m0 = 0.7f + 0.5f * clamp01(d0.x * kMoonDirection.x + d0.z * kMoonDirection.z);
        const float m1 = 0.7f + 0.5f * clamp01(d1.x * kMoonDirection.x + d1.z * kMoonDirection.z);
        const TVector b0(eye.x + d0.x * radius, 0.0f, eye.z + d0.z * radius);
        const TVector b1(eye.x + d1.x * radius, 0.0f, eye.z + d1.z * radius);
        for (int side = 0; side < 2; ++side) {
            const float reach = side == 0 ? 70.0f : -40.0f;   // up the sky, or down its reflection
            const float k = side == 0 ? 1.0f : 0.7f;
            const TVector t0 = b0 + TVector(0.0f, reach, 0.0f), t1 = b1 + TVector(0.0f, reach, 0.0f);
            const ColouredVertex v0 = vertex(b0, 0.095f * m0 * k, 0.11f * m0 * k, 0.14f * m0 * k, 1.0f);
            const ColouredVertex v1 = vertex(b1, 0.095f * m1 * k, 0.11f * m1 * k, 0.14f * m1 * k, 1.0f);
            const ColouredVertex w0 = vertex(t0, 0.0f, 0.0f, 0.0f, 1.0f), w1 = vertex(t1, 0.0f, 0.0f, 0.0f, 1.0f);
            out[count++] = v0, out[count++] = v1, out[count++] = w1;
            out[count++] = v0, out[count++] = w1, out[count++] = w0;
        }
    }
    // The moon's glow: a fan, bright at the moon, gone at its rim.
    const TVector centre = eye + kMoonDirection * (kMoonDistance - 10.0f);
    TVector right(-kMoonDirection.z, 0.0f, kMoonDirection.x);
    right.normalize();
    const TVector up(0.0f, 1.0f, 0.0f);
    const float glow = 55.0f;
    for (int s = 0; s < kSkySegments; ++s) {
        const float a0 = kTwoPi * static_cast<float>(s) / kSkySegments;
        const float a1 = kTwoPi * static_cast<float>(s + 1) / kSkySegments;
        out[count++] = vertex(centre, 0.07f, 0.075f, 0.085f, 1.0f);
        out[count++] = vertex(centre + (right * std::cos(a0) + up * std::sin(a0)) * glow, 0.0f, 0.0f, 0.0f, 1.0f);
        out[count++] = vertex(centre + (right * std::cos(a1) + up * std::sin(a1)) * glow, 0.0f, 0.0f, 0.0f, 1.0f);
    }
    return count;
}

int makeMoonPath(const TVector& eye, ColouredVertex* out) {
    TVector along(kMoonDirection.x, 0.0f, kMoonDirection.z);
    along.normalize();
    const TVector side(-along.z, 0.0f, along.x);
    // Across the column: edge, shoulder, middle, shoulder, edge.
    const float across[5] = {-1.0f, -0.45f, 0.0f, 0.45f, 1.0f};
    const float weight[5] = {0.0f, 0.45f, 1.0f, 0.45f, 0.0f};
    int count = 0;
    auto at = [&](float f, int k, ColouredVertex* v) {
        const float d = 3.0f + (kMoonDistance - 3.0f) * f * f;   // rows closer together near the eye
        const float half = kMoonHalfSize * 1.1f * (0.15f + 0.85f * f);
        const TVector p = TVector(eye.x, 0.002f, eye.z) + along * d + side * (half * across[k]);
        // Brighter toward the horizon, where the glitter crowds together.
        const float a = weight[k] * (0.18f + 0.3f * f) * clamp01(f * 8.0f);
        *v = vertex(p, 0.55f, 0.52f, 0.46f, a);
    };
    for (int r = 0; r < kMoonPathRows; ++r) {
        const float f0 = static_cast<float>(r) / kMoonPathRows, f1 = static_cast<float>(r + 1) / kMoonPathRows;
        for (int k = 0; k < 4; ++k) {
            ColouredVertex a, b, c, d;
            at(f0, k, &a), at(f0, k + 1, &b), at(f1, k + 1, &c), at(f1, k, &d);
            out[count++] = a, out[count++] = b, out[count++] = c;
            out[count++] = a, out[count++] = c, out[count++] = d;
        }
    }
    return count;
}

int makeGlints(const TVector& eye, float t, ColouredVertex* out) {
    // The path runs from below the eye toward the moon's azimuth; it widens with distance.
    TVector along(kMoonDirection.x, 0.0f, kMoonDirection.z);
    along.normalize();
    const TVector side(-along.z, 0.0f, along.x);
    int count = 0;
    for (int i = 0; i < kGlints; ++i) {
        const uint32_t n = static_cast<uint32_t>(i);
        const float d = 4.0f + 150.0f * std::pow(hash01(n, 11), 1.6f);
        // A narrow normal spread: two uniform draws averaged.
        const float lateral = (hash01(n, 12) + hash01(n, 13) - 1.0f) * (0.6f + d * 0.08f);
        // Each glint sparkles for a moment, at its own rhythm.
        const float rate = 1.5f + 2.5f * hash01(n, 14);
        const float phase = t * rate + hash01(n, 15) * 10.0f;
        const float cycle = phase - std::floor(phase);
        const float flash = std::pow(std::sin(cycle * 3.1415927f), 6.0f);
        const float length = (0.15f + 0.25f * hash01(n, 16)) * (0.4f + d * 0.02f);
        const TVector centre = TVector(eye.x, 0.005f, eye.z) + along * d + side * lateral;
        const float a = flash * (0.35f + 0.5f * hash01(n, 17)) * clamp01(1.2f - d / 160.0f);
        out[count++] = vertex(centre - side * length, 0.95f, 0.9f, 0.78f, a);
        out[count++] = vertex(centre + side * length, 0.95f, 0.9f, 0.78f, a);
    }
    return count;
}

int makeRipples(float t, float strength, ColouredVertex* out) {
    // Rings from the two oar blades and the bow, one after the other.
    const TVector sources[3] = {TVector(-2.3f, 0.01f, 0.7f), TVector(2.3f, 0.01f, 0.7f), TVector(0.0f, 0.01f, 2.6f)};
    int count = 0;
    for (int ring = 0; ring < kRippleRings; ++ring) {
        const float period = 2.4f;
        const float age = std::fmod(t + static_cast<float>(ring) * period / 2.0f + 10.0f, period * 3.0f);
        const TVector centre = sources[ring % 3];
        // Small rings that are gone before they grow into long thin arcs across the water.
        const float radius = 0.15f + 0.55f * age;
        const float life = clamp01(1.0f - age / (period * 3.0f));
        const float a = strength * 0.3f * life * life * life * clamp01(age * 4.0f);
        for (int s = 0; s < kRingSegments; ++s) {
            const float a0 = kTwoPi * static_cast<float>(s) / kRingSegments;
            const float a1 = kTwoPi * static_cast<float>(s + 1) / kRingSegments;
            out[count++] = vertex(centre + TVector(std::cos(a0), 0.0f, std::sin(a0)) * radius, 0.7f, 0.75f, 0.85f, a);
            out[count++] = vertex(centre + TVector(std::cos(a1), 0.0f, std::sin(a1)) * radius, 0.7f, 0.75f, 0.85f, a);
        }
    }
    return count;
}

int makeWake(float t, float strength, ColouredVertex* out) {
    // The rower faces the stern (-z) and pulls, so the boat moves toward +z: the wake trails
    // behind the stern, toward -z. It is foam, not a line: broken into patches that drift
    // back along it, and gone within a few boat lengths, so from afar no straight stroke
    // crosses the water.
    int count = 0;
    for (int arm = 0; arm < 2; ++arm) {
        const float sx = arm == 0 ? -1.0f : 1.0f;
        for (int s = 0; s < kWakeSegments; ++s) {
            const float f0 = static_cast<float>(s) / kWakeSegments;
            const float f1 = static_cast<float>(s + 1) / kWakeSegments;
            auto point = [&](float f) {
                const float z = -2.3f - f * 8.0f;
                const float wobble = 0.1f * std::sin(f * 20.0f - t * 2.0f + static_cast<float>(arm));
                return TVector(sx * (0.5f + f * 2.6f + wobble), 0.01f, z);
            };
            const float foam = 0.5f + 0.5f * std::sin(f0 * 41.0f + t * 2.6f + static_cast<float>(arm) * 1.7f);
            const float fade = (1.0f - f0) * (1.0f - f0);
            const float a = strength * 0.2f * fade * foam * foam;
            out[count++] = vertex(point(f0), 0.75f, 0.78f, 0.85f, a);
            out[count++] = vertex(point(f1), 0.75f, 0.78f, 0.85f, a * 0.5f);
        }
    }
    return count;
}

int makeMoonRays(float t, float strength, ColouredVertex* out) {
    // Broad hazy shafts, each two crossed soft sheets (bright down the middle, nothing at the
    // edges), so they read as light in the air from any side and not as drawn strings.
    int count = 0;
    for (int i = 0; i < kMoonShafts; ++i) {
        const uint32_t n = static_cast<uint32_t>(i);
        const float a = hash01(n, 31) * kTwoPi;
        const float r = 2.0f * std::sqrt(hash01(n, 32));
        const TVector foot(r * std::cos(a), 0.4f + 2.0f * hash01(n, 33), r * std::sin(a));
        // Steeper than the low moon itself: a shaft falling on the heap from above its side.
        TVector fall = kMoonDirection * 0.35f + TVector(0.0f, 1.0f, 0.0f);
        fall.normalize();
        const TVector top = foot + fall * (9.0f + 5.0f * hash01(n, 34));
        TVector side1(fall.y, -fall.x, 0.0f);
        side1.normalize();
        TVector side2(fall.y * side1.z - fall.z * side1.y, fall.z * side1.x - fall.x * side1.z, fall.x * side1.y - fall.y * side1.x);
        side2.normalize();
        const float flicker = 0.7f + 0.3f * std::sin(t * (0.4f + 0.5f * hash01(n, 35)) + hash01(n, 36) * 6.0f);
        const float alpha = strength * 0.055f * flicker;
        const float wTop = 0.9f + 0.6f * hash01(n, 37), wFoot = 0.35f + 0.25f * hash01(n, 38);
        for (const TVector& side : {side1, side2}) {
            for (float sx : {-1.0f, 1.0f}) {
                const ColouredVertex topMid = vertex(top, 0.75f, 0.8f, 0.95f, alpha * 0.15f);
                const ColouredVertex footMid = vertex(foot, 0.95f, 0.92f, 0.85f, alpha);
                const ColouredVertex topEdge = vertex(top + side * (sx * wTop), 0.75f, 0.8f, 0.95f, 0.0f);
                const ColouredVertex footEdge = vertex(foot + side * (sx * wFoot), 0.95f, 0.92f, 0.85f, 0.0f);
                out[count++] = topMid, out[count++] = footMid, out[count++] = footEdge;
                out[count++] = topMid, out[count++] = footEdge, out[count++] = topEdge;
            }
        }
    }
    return count;
}

int makeEmbers(float t, float strength, ColouredVertex* out) {
    for (int i = 0; i < kEmbers; ++i) {
        const uint32_t n = static_cast<uint32_t>(i);
        const float life = 3.0f + 3.0f * hash01(n, 41);
        const float age = std::fmod(t + 1000.0f + hash01(n, 42) * life, life);   // never negative
        const float f = age / life;
        const float a = hash01(n, 43) * kTwoPi + age * 0.4f;
        const float r = 0.3f + 1.6f * hash01(n, 44) + f * 0.8f;
        const TVector p(r * std::cos(a), 0.3f + f * 4.5f, r * std::sin(a));
        const float alpha = strength * std::sin(f * 3.1415927f) * (0.5f + 0.5f * hash01(n, 45));
        out[i] = vertex(p, 1.0f, 0.62f, 0.3f, alpha);
    }
    return kEmbers;
}

int makeGazeLines(float t, float strength, ColouredVertex* out) {
    int count = 0;
    for (int i = 0; i < kGazeLines; ++i) {
        const uint32_t n = static_cast<uint32_t>(i);
        const float sx = (i % 2 == 0) ? -1.0f : 1.0f;
        const TVector eyeCentre = kEyesCentre + TVector(0.0f, 0.0f, sx * kEyesSpacing * 0.5f);
        const float a = hash01(n, 51) * kTwoPi;
        const float spread = 0.4f * kEyesSpacing * hash01(n, 52);
        const TVector start = eyeCentre + TVector(0.64f * kEyesSpacing, std::sin(a) * spread, std::cos(a) * spread);
        const float reach = 6.0f + 6.0f * hash01(n, 53);
        const TVector end = start + TVector(reach, -0.6f * hash01(n, 54), std::cos(a) * spread * 4.0f);
        const float pulse = 0.6f + 0.4f * std::sin(t * 3.0f + hash01(n, 55) * 6.0f);
        out[count++] = vertex(start, 0.9f, 0.95f, 1.0f, strength * 0.3f * pulse);
        out[count++] = vertex(end, 0.9f, 0.95f, 1.0f, 0.0f);
    }
    return count;
}

}  // namespace boat
