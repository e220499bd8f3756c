// Scenes and objects: the boat on calm water, the coupé, the heap of garbled heads, the
// pair of eyes and the low rocky island.
#include <algorithm>
#include <vector>

#include "generator/catalogue.h"
#include "generator/meshes/assets.h"
#include "generator/meshes/crowds.h"
#include "generator/meshes/heightfield.h"
#include "generator/meshes/marble.h"
#include "generator/meshes/mesher.h"
#include "generator/meshes/noise.h"
#include "generator/rng.h"

namespace kit {

namespace {

// Signed distance to a closed polygon in the plane (negative inside).
float polygonDistance(const float (*v)[2], int n, float px, float py) {
    float d = 1e30f;
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const float ex = v[i][0] - v[j][0], ey = v[i][1] - v[j][1];
        const float wx = px - v[j][0], wy = py - v[j][1];
        const float t = clampf((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        const float dx = wx - ex * t, dy = wy - ey * t;
        d = std::min(d, dx * dx + dy * dy);
        if ((v[i][1] > py) != (v[j][1] > py) && px < (v[j][0] - v[i][0]) * (py - v[i][1]) / (v[j][1] - v[i][1]) + v[i][0]) inside = !inside;
    }
    return inside ? -std::sqrt(d) : std::sqrt(d);
}

float smoothMax(float a, float b, float k) {
    const float h = clampf(0.5f - 0.5f * (b - a) / k, 0.0f, 1.0f);
    return mixf(b, a, h) + k * h * (1.0f - h);
}

// A classic front-engined coupé, about 4.5 m long, facing +z, wheels on y = 0: a long bonnet
// with vents, a fastback roof and a cut-off tail, swelling wings over the wheels, an oval
// mouth with a grille, faired headlamps, chrome bumpers, door shuts and handles, mirrors, and
// five-spoke wheels in their arches.
Mesh makeCoupe(bool small) {
    Shape s;
    const Vec3 paint{0.78f, 0.76f, 0.74f};
    const Vec3 tyre{0.07f, 0.07f, 0.08f};
    const Vec3 chrome{0.95f, 0.95f, 0.97f};
    const Vec3 dark{0.06f, 0.06f, 0.07f};
    // The body: the side profile, extruded, cut by the plan's taper and the cabin's tumblehome.
    static const float profile[][2] = {
        {2.16f, 0.27f}, {2.25f, 0.46f}, {2.2f, 0.62f}, {2.02f, 0.72f}, {1.3f, 0.8f}, {0.5f, 0.87f},
        {0.42f, 0.9f}, {-0.08f, 1.2f}, {-0.45f, 1.26f}, {-0.85f, 1.22f}, {-1.7f, 0.98f}, {-2.1f, 0.92f},
        {-2.2f, 0.86f}, {-2.22f, 0.36f}, {-2.08f, 0.22f}, {1.95f, 0.22f}};
    const int nProfile = int(sizeof profile / sizeof profile[0]);
    s.custom(
         [](const Vec3& p) {
             const float side = polygonDistance(profile, nProfile, p.z, p.y) + 0.035f;
             const float zn = clampf(std::fabs(p.z - (p.z > 0 ? 0.05f : 0.0f)) / 2.26f, 0.0f, 1.0f);
             float half = 0.86f * std::pow(1.0f - std::pow(zn, p.z > 0 ? 3.2f : 5.0f), 0.25f);
             half -= std::max(0.0f, p.y - 0.86f) * 0.62f + std::max(0.0f, 0.38f - p.y) * 0.35f;
             const float plan = std::fabs(p.x) - half;
             return smoothMax(side, plan, 0.09f);
         },
         Vec3(-1.1f, 0.1f, -2.4f), Vec3(1.1f, 1.4f, 2.4f))
        .colour(paint);
    // Wings swelling over the wheels, and the waist between them.
    for (float sx : {-1.0f, 1.0f}) {
        s.ellipsoid(Vec3(sx * 0.7f, 0.6f, 1.38f), Vec3(0.2f, 0.2f, 0.72f)).colour(paint).blend(0.16f);
        s.ellipsoid(Vec3(sx * 0.72f, 0.64f, -1.36f), Vec3(0.22f, 0.23f, 0.78f)).colour(paint).blend(0.18f);
    }
    // Wheel arches, dark inside.
    for (float z : {-1.36f, 1.38f})
        for (float sx : {-1.0f, 1.0f})
            s.cylinder(Vec3(sx * 0.42f, 0.33f, z), Vec3(sx * 1.2f, 0.33f, z), 0.42f, 0.0f).colour(dark).sub().blend(0.03f);
    // The mouth: an oval opening in the nose with a grille of fine bars, a chrome lip round it.
    s.ellipsoid(Vec3(0, 0.44f, 2.27f), Vec3(0.42f, 0.13f, 0.14f)).colour(dark).sub().blend(0.015f);
    for (int i = 0; i < 4; ++i)
        s.capsule(Vec3(-0.38f, 0.37f + 0.045f * float(i), 2.17f), Vec3(0.38f, 0.37f + 0.045f * float(i), 2.17f), 0.008f)
            .colour(Vec3(0.3f, 0.3f, 0.32f));
    // Three vents on the nose, behind the mouth.
    for (int i = 0; i < 3; ++i)
        s.capsule(Vec3(-0.2f + 0.2f * float(i), 0.76f, 1.9f), Vec3(-0.2f + 0.2f * float(i), 0.79f, 1.78f), 0.035f)
            .colour(dark).sub().blend(0.01f);
    // A bonnet bulge over the engine.
    s.ellipsoid(Vec3(0, 0.8f, 1.05f), Vec3(0.3f, 0.07f, 0.8f)).colour(paint).blend(0.08f);
    for (float sx : {-1.0f, 1.0f}) {
        // Headlamps under glass fairings in the wings, and the sidelights below them.
        s.ellipsoid(Vec3(sx * 0.62f, 0.66f, 2.02f), Vec3(0.15f, 0.1f, 0.22f), Mat3::rotX(0.25f)).colour(Vec3(0.18f, 0.19f, 0.21f)).sub().blend(0.01f);
        s.sphere(Vec3(sx * 0.62f, 0.65f, 1.97f), 0.085f).colour(Vec3(1.0f, 0.97f, 0.86f)).blend(0.005f);
        s.sphere(Vec3(sx * 0.66f, 0.45f, 2.14f), 0.035f).colour(Vec3(0.95f, 0.75f, 0.4f)).blend(0.005f);
        // Tail lamps: a pair of round ones each side of the cut-off tail.
        for (float dx : {0.0f, 0.17f})
            s.cylinder(Vec3(sx * (0.62f - dx), 0.72f, -2.16f), Vec3(sx * (0.62f - dx), 0.72f, -2.26f), 0.055f, 0.015f)
                .colour(Vec3(0.85f, 0.12f, 0.08f));
        // The door: its shut lines and handle; a mirror on the wing.
        for (float z : {0.38f, -0.92f})
            s.roundBox(Vec3(sx * 0.9f, 0.58f, z), Vec3(0.2f, 0.3f, 0.006f), 0.0f).colour(paint * 0.45f).sub().blend(0.004f);
        s.roundBox(Vec3(sx * 0.9f, 0.875f, -0.27f), Vec3(0.2f, 0.006f, 0.64f), 0.0f).colour(paint * 0.45f).sub().blend(0.004f);
        s.capsule(Vec3(sx * 0.86f, 0.79f, -0.7f), Vec3(sx * 0.86f, 0.79f, -0.84f), 0.018f).colour(chrome).blend(0.005f);
        s.capsule(Vec3(sx * 0.74f, 0.86f, 0.62f), Vec3(sx * 0.8f, 0.9f, 0.6f), 0.014f).colour(chrome).blend(0.005f);
        s.ellipsoid(Vec3(sx * 0.82f, 0.92f, 0.6f), Vec3(0.05f, 0.04f, 0.045f)).colour(chrome).blend(0.005f);
        // Sill and exhausts.
        s.capsule(Vec3(sx * 0.82f, 0.27f, 0.85f), Vec3(sx * 0.82f, 0.27f, -0.85f), 0.035f).colour(paint * 0.8f).blend(0.04f);
        s.capsule(Vec3(sx * 0.3f, 0.2f, -1.95f), Vec3(sx * 0.3f, 0.2f, -2.3f), 0.035f).colour(chrome);
        s.cylinder(Vec3(sx * 0.3f, 0.2f, -2.26f), Vec3(sx * 0.3f, 0.2f, -2.34f), 0.022f).colour(dark).sub();
    }
    // Bumpers: chrome blades wrapping the corners, front and back.
    for (float z : {2.2f, -2.2f}) {
        const float dz = z > 0 ? 1.0f : -1.0f;
        s.capsule(Vec3(-0.5f, 0.3f, z + dz * 0.07f), Vec3(0.5f, 0.3f, z + dz * 0.07f), 0.035f).colour(chrome).blend(0.01f);
        for (float sx : {-1.0f, 1.0f})
            s.capsule(Vec3(sx * 0.5f, 0.3f, z + dz * 0.07f), Vec3(sx * 0.8f, 0.31f, z - dz * 0.12f), 0.035f).colour(chrome).blend(0.01f);
    }
    // The number plate's recess at the back.
    s.roundBox(Vec3(0, 0.55f, -2.24f), Vec3(0.24f, 0.07f, 0.03f), 0.01f).colour(Vec3(0.85f, 0.85f, 0.8f)).sub().blend(0.005f);
    // A small lip along the cut-off tail.
    s.roundBox(Vec3(0, 0.91f, -2.12f), Vec3(0.6f, 0.012f, 0.06f), 0.008f, Mat3::rotX(-0.2f)).colour(paint).blend(0.04f);
    // Wheels: tyres with a rounded sidewall, dished five-spoke wheels and a centre spinner.
    for (float z : {-1.36f, 1.38f})
        for (float sx : {-1.0f, 1.0f}) {
            const Vec3 in(sx * 0.56f, 0.33f, z), out(sx * 0.84f, 0.33f, z);
            s.cylinder(in, out, 0.33f, 0.07f).colour(tyre);
            s.cylinder(out - Vec3(sx * 0.02f, 0, 0), out + Vec3(sx * 0.01f, 0, 0), 0.21f, 0.01f).colour(dark).sub().blend(0.005f);
            s.cylinder(out - Vec3(sx * 0.06f, 0, 0), out - Vec3(sx * 0.01f, 0, 0), 0.205f, 0.01f).colour(chrome * 0.8f).blend(0.004f);
            for (int k = 0; k < 5; ++k) {
                const float a = 2.0f * kPi * float(k) / 5.0f + (z > 0 ? 0.3f : 0.9f);
                const Vec3 rim(0, 0.19f * std::sin(a), 0.19f * std::cos(a));
                s.capsule(out + Vec3(-sx * 0.03f, 0, 0), out + rim + Vec3(-sx * 0.04f, 0, 0), 0.032f, 0.02f).colour(chrome).blend(0.01f);
            }
            s.capsule(out - Vec3(sx * 0.02f, 0, 0), out + Vec3(sx * 0.04f, 0, 0), 0.05f, 0.03f).colour(chrome).blend(0.01f);
            s.capsule(out + Vec3(sx * 0.04f, 0.07f, 0), out + Vec3(sx * 0.04f, -0.07f, 0), 0.012f).colour(chrome).blend(0.005f);
        }
    Mesh m;
    m.parts.push_back(meshShape(s, small ? 0.045f : 0.02f));
    // The glass: windscreen, side windows (the pillars between them stay painted) and the
    // rear window in the fastback, dark between the waist and the roof.
    Part& p = m.parts[0];
    for (size_t i = 0; i < p.pos.size(); ++i) {
        const Vec3& q = p.pos[i];
        const Vec3& n = p.nrm[i];
        const float ax = std::fabs(q.x);
        const bool side = q.y > 0.93f && q.y < 1.17f && q.z > -1.45f && q.z < 0.3f && std::fabs(n.x) > 0.45f &&
                          !(q.z > -0.66f && q.z < -0.57f);
        const bool screen = q.y > 0.93f && q.y < 1.18f && q.z > -0.1f && q.z < 0.45f && n.z > 0.35f && ax < 0.6f;
        const bool rear = q.y > 1.0f && q.z < -0.95f && q.z > -1.62f && n.z < -0.2f && ax < 0.5f;
        if (side || screen || rear) p.col[i] = Vec3(0.08f, 0.09f, 0.11f);
    }
    translate(m, Vec3(0, -bounds(m).lo.y, 0));
    return m;
}

// The rowing boat's lines: 4.4 long, bow at +z, a transom stern at z = -2.05; the sheer
// (the gunwale's height) rises toward both ends, the keel toward the bow.
struct BoatLines {
    static constexpr float kBow = 2.2f, kTransom = -2.05f, kBeam = 0.7f;
    static float sheer(float z) {
        const float u = z / kBow;
        return 0.6f + 0.1f * u * u + 0.07f * std::pow(std::max(u, 0.0f), 3.0f);
    }
    static float keel(float z) {
        return z > 0 ? 0.03f + 0.16f * std::pow(z / kBow, 2.5f) : 0.03f + 0.06f * (z / kTransom) * (z / kTransom);
    }
    // Half the beam at the sheer: a fine, pointed entry at the bow, full aft to the transom.
    static float beam(float z) {
        if (z >= 0) return kBeam * std::pow(std::max(0.0f, 1.0f - std::pow(z / kBow, 1.6f)), 0.9f);
        const float u = z / kTransom;
        return kBeam * (1.0f - 0.36f * u * u);
    }
    // Half the width at height y: the section flares from the keel to the sheer.
    static float half(float z, float y) {
        const float k = keel(z), h = std::max(sheer(z) - k, 0.05f);
        return beam(z) * std::pow(clampf((y - k) / h, 0.0f, 1.2f), 0.42f);
    }
};

// The hull: a shell of planks laid clinker fashion (each strake overlapping the one below),
// open at the top, with a flat transom.
void addHull(Shape& s, const Vec3& wood, const Vec3& inside) {
    s.custom(
         [](const Vec3& p) {
             const float k = BoatLines::keel(p.z), top = BoatLines::sheer(p.z);
             const float girth = clampf((p.y - k) / std::max(top - k, 0.05f), 0.0f, 1.0f) * 6.0f;
             const float lap = 0.014f * (girth - std::floor(girth));
             // The stem rakes forward from the forefoot to the stemhead.
             const float up = clampf((p.y - k) / std::max(top - k, 0.05f), 0.0f, 1.0f);
             const float stem = BoatLines::kBow - 0.22f * (1.0f - up) * (1.0f - up);
             const float ends = std::max(BoatLines::kTransom - p.z, p.z - stem);
             const float outer = smoothMax(smoothMax(std::fabs(p.x) - BoatLines::half(p.z, p.y) - lap, k - p.y, 0.04f), ends, 0.03f) * 0.8f;
             const float t = 0.035f;
             const float inner = smoothMax(smoothMax(std::fabs(p.x) - (BoatLines::half(p.z, p.y) - t), k + t - p.y, 0.04f),
                                           BoatLines::kTransom + t - p.z, 0.03f) * 0.8f;
             return std::max(std::max(outer, -inner), p.y - top);
         },
         Vec3(-0.9f, -0.1f, -2.2f), Vec3(0.9f, 1.05f, 2.35f))
        .colour(wood);
    // The inside a shade darker: the floorboards and the ribs.
    s.roundBox(Vec3(0, 0.1f, -0.1f), Vec3(0.26f, 0.012f, 1.6f), 0.01f).colour(inside).blend(0.01f);
    for (int i = 0; i < 11; ++i) {
        const float z = -1.8f + 0.36f * float(i);
        for (float sx : {-1.0f, 1.0f}) {
            Vec3 prev(0, BoatLines::keel(z) + 0.05f, z);
            for (int k = 1; k <= 4; ++k) {
                const float y = mixf(BoatLines::keel(z) + 0.05f, BoatLines::sheer(z) - 0.02f, float(k) / 4.0f);
                const Vec3 next(sx * (BoatLines::half(z, y) - 0.045f), y, z);
                s.capsule(prev, next, 0.014f).colour(inside).blend(0.008f);
                prev = next;
            }
        }
    }
    // The gunwale, a rubbing strake along the sheer, the stem and the transom's knee.
    for (float sx : {-1.0f, 1.0f}) {
        Vec3 prev;
        for (int i = 0; i <= 20; ++i) {
            const float z = mixf(BoatLines::kTransom + 0.01f, BoatLines::kBow - 0.06f, float(i) / 20.0f);
            const Vec3 at(sx * BoatLines::beam(z), BoatLines::sheer(z), z);
            if (i > 0) {
                s.capsule(prev, at, 0.03f).colour(wood * 0.85f).blend(0.01f);
                s.capsule(prev - Vec3(0, 0.1f, 0) + Vec3(sx * 0.01f, 0, 0), at - Vec3(0, 0.1f, 0) + Vec3(sx * 0.01f, 0, 0), 0.016f)
                    .colour(wood * 0.8f).blend(0.006f);
            }
            prev = at;
        }
    }
    s.capsule(Vec3(0, BoatLines::keel(2.12f), 2.12f), Vec3(0, BoatLines::sheer(2.2f) + 0.1f, 2.24f), 0.035f, 0.03f).colour(wood * 0.85f).blend(0.02f);
    for (float z0 : {-1.6f, 0.2f, 1.3f}) {   // the keel, following the rocker
        const float z1 = z0 < 0 ? 0.2f : (z0 < 1.0f ? 1.3f : 2.0f);
        s.capsule(Vec3(0, BoatLines::keel(z0) + 0.01f, z0), Vec3(0, BoatLines::keel(z1) + 0.01f, z1), 0.03f).colour(wood * 0.85f).blend(0.02f);
    }
}

// A rowing boat with two figures on calm water; the water surface stays above y = 0. The
// boatman on the middle thwart faces the stern (-z) and pulls at the oars; a woman in a
// shawl and a wide hat sits in the stern facing him; a lantern hangs at the bow.
Mesh makeBoatScene(bool small) {
    Mesh m;
    const float w = 3.4f;
    m.parts.push_back(heightfield(
        [](float x, float z) {
            return 0.03f + 0.012f * std::sin(x * 1.7f + z * 0.6f) + 0.008f * std::sin(z * 2.9f - x * 0.8f) +
                   0.01f * fbm3(Vec3(x * 0.8f, 0, z * 0.8f), 5, 3);
        },
        [](const Vec3& p) {
            const float t = clampf((p.y - 0.02f) * 25.0f, 0, 1);
            return lerp(Vec3(0.16f, 0.22f, 0.28f), Vec3(0.36f, 0.42f, 0.48f), t);
        },
        -w, -w, w, w, small ? 32 : 90, small ? 32 : 90));

    Shape s;
    const Vec3 wood{0.55f, 0.38f, 0.24f};
    const Vec3 inside{0.42f, 0.3f, 0.2f};
    addHull(s, wood, inside);
    // Thwarts: the boatman's amidships, one forward; the stern sheets round the stern.
    const float seatY = 0.4f;
    for (float z : {0.3f, 1.25f})
        s.roundBox(Vec3(0, seatY, z), Vec3(BoatLines::half(z, seatY) - 0.02f, 0.022f, 0.13f), 0.01f).colour(wood).blend(0.01f);
    s.roundBox(Vec3(0, seatY, -1.55f), Vec3(BoatLines::half(-1.55f, seatY) - 0.02f, 0.022f, 0.3f), 0.01f).colour(wood).blend(0.01f);
    for (float sx : {-1.0f, 1.0f})
        s.roundBox(Vec3(sx * 0.44f, seatY, -0.95f), Vec3(0.1f, 0.022f, 0.36f), 0.01f).colour(wood).blend(0.01f);

    // The boatman, in a shirt with the sleeves rolled and a flat cap, bearded.
    Build b;
    b.bareHead = true;
    b.skin = Vec3(0.86f, 0.72f, 0.6f);
    b.top = Vec3(0.86f, 0.84f, 0.78f);
    b.bottom = Vec3(0.3f, 0.3f, 0.34f);
    b.shoes = Vec3(0.2f, 0.17f, 0.15f);
    b.bulk = 1.08f;
    Pose rower;
    rower.grounded = false;
    rower.yaw = kPi;
    for (int side = 0; side < 2; ++side) {
        rower.hipFlex[side] = 1.75f;   // knees up, feet braced on the stretcher
        rower.knee[side] = 1.8f;
        rower.shoulderFlex[side] = 1.35f;
        rower.elbow[side] = 0.35f;
        rower.shoulderOut[side] = 0.32f;
        rower.hipOut[side] = 0.12f;
    }
    rower.lean = 0.3f;   // reaching toward the stern for the catch
    rower.headPitch = -0.15f;
    rower.rootOffset = Vec3(0, seatY + 0.12f - 0.95f, 0.3f);
    const Joints jr = solvePose(rower, b);
    addFigure(s, jr, b);
    MarbleHead boatman;
    boatman.hair = Coiffure::CurlsBeard;
    boatman.seed = 0xB0A7;
    boatman.skin = b.skin;
    boatman.hairColour = Vec3(0.3f, 0.24f, 0.2f);
    addMarbleHead(s, jr.head, jr.headRot, 1.0f, boatman);
    // The cap: a soft crown over a short peak.
    const Vec3 capAt = jr.head + jr.headRot * Vec3(0, 0.075f, -0.005f);
    s.ellipsoid(capAt, Vec3(0.105f, 0.05f, 0.115f), jr.headRot).colour(Vec3(0.25f, 0.24f, 0.26f)).blend(0.01f);
    s.ellipsoid(capAt + jr.headRot * Vec3(0, -0.015f, 0.1f), Vec3(0.08f, 0.012f, 0.06f), jr.headRot)
        .colour(Vec3(0.22f, 0.21f, 0.23f)).blend(0.01f);
    // The oars: from his hands to the blades in the water, over the rowlocks on the gunwale.
    for (int side = 0; side < 2; ++side) {
        const Vec3 h = jr.hand[side];
        const float sx = h.x > 0 ? 1.0f : -1.0f;
        const Vec3 blade(sx * 2.0f, 0.07f, h.z + 0.55f);
        const Vec3 dir = normalize(blade - h);
        // Where the loom crosses the gunwale.
        float t = 0.0f;
        for (int k = 0; k < 40; ++k) {
            const Vec3 q = h + (blade - h) * (float(k) / 40.0f);
            if (std::fabs(q.x) >= BoatLines::beam(q.z)) break;
            t = float(k) / 40.0f;
        }
        const Vec3 over = h + (blade - h) * t;
        const Vec3 lock(over.x, BoatLines::sheer(over.z), over.z);
        s.capsule(lock - Vec3(0, 0.02f, 0), Vec3(lock.x, over.y + 0.03f, lock.z), 0.016f).colour(Vec3(0.3f, 0.28f, 0.26f)).blend(0.01f);
        s.capsule(h - dir * 0.07f, h + dir * 0.07f, 0.027f).colour(wood * 0.7f).blend(0.01f);   // the grip
        const Vec3 neck = blade - dir * 0.3f;
        s.capsule(h, neck, 0.025f, 0.019f).colour(wood).blend(0.01f);
        const float yaw = std::atan2(dir.x, dir.z);
        const float pitch = std::asin(clampf(-dir.y, -1.0f, 1.0f));
        s.ellipsoid(blade - dir * 0.12f, Vec3(0.085f, 0.013f, 0.22f), Mat3::rotY(yaw) * Mat3::rotX(pitch))
            .colour(wood * 1.1f).blend(0.02f);
    }

    // The woman in the stern sheets: a long skirt, a shawl over her shoulders, a wide hat.
    Build pb;
    pb.bareHead = true;
    pb.dress = 1;
    pb.hips = 1.08f;
    pb.height = 1.66f;
    pb.skin = Vec3(0.92f, 0.82f, 0.74f);
    pb.top = Vec3(0.72f, 0.5f, 0.42f);
    pb.bottom = Vec3(0.8f, 0.76f, 0.7f);
    Pose passenger;
    passenger.grounded = false;
    passenger.yaw = 0.0f;
    for (int side = 0; side < 2; ++side) {
        passenger.hipFlex[side] = 1.6f;
        passenger.knee[side] = 1.75f;
        passenger.shoulderFlex[side] = 0.45f;
        passenger.elbow[side] = 1.4f;
        passenger.shoulderOut[side] = 0.18f;
    }
    passenger.lean = -0.08f;
    passenger.headPitch = 0.1f;
    passenger.headYaw = 0.25f;
    passenger.rootOffset = Vec3(0, seatY + 0.11f - 0.95f * pb.height / 1.75f, -1.5f);
    const Joints jp = solvePose(passenger, pb);
    addFigure(s, jp, pb);
    MarbleHead lady;
    lady.hair = Coiffure::Waves;
    lady.seed = 0x1ADE;
    lady.skin = pb.skin;
    lady.hairColour = Vec3(0.36f, 0.26f, 0.18f);
    const float pu = pb.height / 1.75f;
    addMarbleHead(s, jp.head, jp.headRot, pu, lady);
    Drape shawl;
    shawl.top = jp.neck + jp.torso * Vec3(0, -0.02f, -0.01f);
    shawl.bottom = jp.chest + jp.torso * Vec3(0, -0.12f, 0.0f);
    shawl.rTop = 0.12f, shawl.rBottom = 0.25f, shawl.depth = 0.7f;
    shawl.ampTop = 0.004f, shawl.ampBottom = 0.018f, shawl.folds = 12, shawl.sway = 0.4f;
    addDrape(s, shawl).colour(Vec3(0.55f, 0.58f, 0.66f)).blend(0.02f);
    const Vec3 hatAt = jp.head + jp.headRot * Vec3(0, 0.08f * pu, -0.01f);
    s.cylinder(hatAt - jp.headRot * Vec3(0, 0.01f, 0), hatAt + jp.headRot * Vec3(0, 0.01f, 0), 0.26f * pu, 0.008f)
        .colour(Vec3(0.85f, 0.8f, 0.68f)).blend(0.01f);
    s.ellipsoid(hatAt + jp.headRot * Vec3(0, 0.04f, 0), Vec3(0.1f, 0.07f, 0.11f) * pu, jp.headRot)
        .colour(Vec3(0.85f, 0.8f, 0.68f)).blend(0.02f);
    s.torus(hatAt + jp.headRot * Vec3(0, 0.02f, 0), 0.1f * pu, 0.014f, jp.headRot).colour(Vec3(0.45f, 0.2f, 0.2f)).blend(0.005f);

    // A lantern on a short pole at the bow.
    const Vec3 poleFoot(0, BoatLines::sheer(1.95f) - 0.05f, 1.95f);
    const Vec3 poleTop = poleFoot + Vec3(0, 0.75f, 0.15f);
    s.capsule(poleFoot, poleTop, 0.022f).colour(wood * 0.8f).blend(0.01f);
    s.capsule(poleTop, poleTop + Vec3(0, -0.04f, 0.16f), 0.012f).colour(Vec3(0.25f, 0.24f, 0.24f)).blend(0.005f);
    const Vec3 lamp = poleTop + Vec3(0, -0.17f, 0.18f);
    s.roundBox(lamp, Vec3(0.06f, 0.08f, 0.06f), 0.01f).colour(Vec3(1.0f, 0.9f, 0.65f));
    s.roundBox(lamp + Vec3(0, 0.095f, 0), Vec3(0.075f, 0.012f, 0.075f), 0.005f).colour(Vec3(0.25f, 0.24f, 0.24f)).blend(0.005f);
    s.capsule(lamp + Vec3(0, 0.1f, 0), lamp + Vec3(0, 0.14f, 0), 0.012f).colour(Vec3(0.25f, 0.24f, 0.24f)).blend(0.005f);
    m.parts.push_back(meshShape(s, small ? 0.04f : 0.016f));
    return m;
}

// Darkens the colours in the hollows (eye sockets, the mouth line, under the nose and the
// brows, between the locks), as light that does not reach into them: a vertex that lies below
// its smoothed surface, by `depth` (mesh units) or more, is at its darkest. The particles that
// draw the heads take their colour, so the features read even where the light falls flat.
void shadeHollows(Part& p, float depth) {
    const size_t n = p.pos.size();
    std::vector<std::vector<uint32_t>> next(n);
    for (size_t t = 0; t + 2 < p.idx.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            const uint32_t a = p.idx[t + size_t(k)], b = p.idx[t + size_t((k + 1) % 3)];
            next[a].push_back(b);
            next[b].push_back(a);
        }
    }
    std::vector<Vec3> smooth = p.pos, tmp(n);
    for (int pass = 0; pass < 24; ++pass) {
        for (size_t i = 0; i < n; ++i) {
            Vec3 sum(0, 0, 0);
            for (uint32_t j : next[i]) sum += smooth[j];
            tmp[i] = next[i].empty() ? smooth[i] : sum * (1.0f / float(next[i].size()));
        }
        smooth.swap(tmp);
    }
    for (size_t i = 0; i < n; ++i) {
        const float below = dot(smooth[i] - p.pos[i], p.nrm[i]);
        const float dark = std::clamp(below / depth, 0.0f, 1.0f);
        p.col[i] = p.col[i] * (1.0f - 0.7f * dark);
    }
}

// A head to garble, facing +z (unit about 0.25 m): a carved face with brows, nose, lips and
// deep eye sockets that catch the light, under one of three coiffures.
Part plainHead(int variant, float cell) {
    Shape s;
    MarbleHead head;
    head.hair = variant == 0 ? Coiffure::Waves : (variant == 1 ? Coiffure::Curls : Coiffure::CurlsBeard);
    head.seed = 0x4EAD0u + uint64_t(variant);
    head.skin = variant % 2 ? Vec3(0.9f, 0.86f, 0.8f) : Vec3(0.84f, 0.78f, 0.7f);
    head.hairColour = head.skin * 0.88f;
    s.capsule(Vec3(0, -0.07f, -0.02f), Vec3(0, -0.15f, -0.025f), 0.045f, 0.05f).colour(head.skin);  // neck
    addMarbleHead(s, Vec3(0, 0, 0), Mat3(), 1.0f, head);
    Part p = meshShape(s, cell);
    shadeHollows(p, 0.004f);
    return p;
}

// Bends a head: stretched, sheared, twisted and swollen, but not so far that it loses its face.
void garble(Part& p, content::Rng& rng, int salt) {
    const Vec3 stretch(float(rng.uniform(0.85, 1.25)), float(rng.uniform(0.85, 1.3)), float(rng.uniform(0.85, 1.15)));
    const float shear = float(rng.uniform(-0.3, 0.3)), twist = float(rng.uniform(-1.6, 1.6)), swell = float(rng.uniform(0.0, 0.12));
    for (Vec3& q : p.pos) {
        Vec3 r = mul(q, stretch);
        r.x += shear * r.y;
        const float t = twist * r.y;
        r = Vec3(r.x * std::cos(t) - r.z * std::sin(t), r.y, r.x * std::sin(t) + r.z * std::cos(t));
        q = r * (1.0f + swell * std::sin(r.y * 16.0f + float(salt)));
    }
}

// A heap of distorted heads, piled in rings, their faces turned out of the heap toward the
// side the heap's shots look from (between +x, where the moon and the eyes look, and +z, where
// the long orbit starts) and tipped back to look up.
Mesh makeHeads(bool small) {
    content::Rng rng(0x4EAD5);
    std::vector<Part> kinds;
    for (int v = 0; v < 3; ++v) kinds.push_back(plainHead(v, small ? 0.012f : 0.0068f));
    Mesh m;
    // Few heads for the area budget: each comes out large enough for its face to read from
    // the heap's shots.
    const int layers[] = {6, 4, 2};
    const Vec3 seen = normalize(Vec3(1.0f, 0, 0.6f));   // the middle of the shots' arc
    float y = 0.12f;
    for (int layer = 0; layer < 3; ++layer) {
        const int n = layers[layer];
        const float ring = 0.13f * float(n) / 2.2f;
        for (int i = 0; i < n; ++i) {
            const Part& kind = kinds[rng.below(3)];
            // The rings turn so that their heads crowd the seen side rather than the back.
            const float a = 2 * kPi * (float(i) + float(rng.uniform(0, 0.4))) / float(n) + 0.3f * float(layer);
            const Vec3 radial(std::cos(a), 0, std::sin(a));
            const Vec3 out = normalize(radial + seen * 1.3f);
            const float yaw = std::atan2(out.x, out.z) + float(rng.uniform(-0.25, 0.25));
            Placement at;
            at.rot = Mat3::rotY(yaw) * Mat3::rotX(-float(rng.uniform(0.15, 0.5))) * Mat3::rotZ(float(rng.uniform(-0.4, 0.4)));
            at.offset = Vec3(ring * radial.x, y + float(rng.uniform(0, 0.05)), ring * radial.z);
            Part p = kind;
            garble(p, rng, i);
            for (Vec3& q : p.pos) q = at.apply(q);
            computeNormals(p);
            m.parts.push_back(std::move(p));
        }
        y += 0.17f;
    }
    // Every head above the ground.
    float low = 1e9f;
    for (const Part& p : m.parts)
        for (const Vec3& q : p.pos) low = std::min(low, q.y);
    translate(m, Vec3(0, -low, 0));
    return m;
}

// A pair of eyes looking ahead (+z): white, a coloured iris, a black pupil under the cornea.
Mesh makeEyes(bool small) {
    Mesh m;
    for (float sx : {-1.0f, 1.0f}) {
        Shape s;
        s.sphere(Vec3(0, 0, 0), 1.0f).colour(Vec3(0.95f, 0.93f, 0.9f));
        s.sphere(Vec3(0, 0, 0.52f), 0.55f).colour(Vec3(0.95f, 0.93f, 0.9f)).blend(0.08f);
        Part p = meshShape(s, small ? 0.1f : 0.04f);
        for (size_t i = 0; i < p.pos.size(); ++i) {
            const Vec3 d = normalize(p.pos[i]);
            const float r = std::sqrt(d.x * d.x + d.y * d.y);
            if (d.z > 0 && r < 0.2f) p.col[i] = Vec3(0.03f, 0.03f, 0.03f);
            else if (d.z > 0 && r < 0.5f) {
                const float ang = std::atan2(d.y, d.x);
                const float streak = 0.5f + 0.5f * std::sin(ang * 23.0f);
                p.col[i] = lerp(Vec3(0.22f, 0.38f, 0.5f), Vec3(0.45f, 0.6f, 0.62f), streak * (r - 0.2f) / 0.3f);
            } else if (d.z < 0.2f) {
                p.col[i] = Vec3(0.92f, 0.82f, 0.8f);
            }
        }
        Mesh one;
        Placement at;
        at.offset = Vec3(sx * 1.35f, 0, 0);
        at.rot = Mat3::rotY(-sx * 0.06f);
        Part placed;
        append(placed, p, at);
        m.parts.push_back(std::move(placed));
    }
    return m;
}

// A rock: an ellipsoid roughened by noise, for the island's boulders and stacks.
void addRock(Shape& s, const Vec3& c, const Vec3& radii, float yaw, uint32_t seed, const Vec3& colour) {
    const Mat3 toLocal = Mat3::rotY(-yaw);
    const float reach = std::max(radii.x, std::max(radii.y, radii.z)) * 1.4f;
    const float small = std::min(radii.x, std::min(radii.y, radii.z));
    s.custom(
         [c, radii, toLocal, seed, small](const Vec3& p) {
             const Vec3 q = toLocal * (p - c);
             const Vec3 u(q.x / radii.x, q.y / radii.y, q.z / radii.z);
             const float e = (length(u) - 1.0f) * small;
             // Facets and cracks: a coarse lump and a fine grain, both pressing in.
             const float lump = fbm3(p * (1.6f / small), seed, 3);
             const float grain = noise3(p * (7.0f / small), seed + 7u);
             return e + small * (0.35f * (lump - 0.5f) + 0.08f * (grain - 0.5f));
         },
         c - Vec3(reach, reach, reach), c + Vec3(reach, reach, reach))
        .colour(colour);
}

// A low rocky island about 24 units across: a grassy crown where the statues stand (its
// middle follows the scene's dome, 1.7 (1 - (r / 12)^2) - 0.24, so they stand on it), ringed
// by low cliffs over a wave-cut shelf, with headlands and a cove, crags breaking the skyline
// at its back, boulders along the shore and a few stacks standing off it.
Mesh makeIsland(bool small) {
    const float kDomeR = 12.0f;
    auto dome = [kDomeR](float r) { return 1.7f * (1.0f - (r / kDomeR) * (r / kDomeR)) - 0.24f; };
    // The coast: how far the cliff's foot lies from the middle, by direction.
    auto coast = [](float a) {
        const float r = 10.4f + 1.2f * std::sin(2.0f * a + 0.7f) + 0.8f * std::sin(3.0f * a - 1.1f) + 0.45f * std::sin(5.0f * a + 2.0f) +
                        0.35f * std::sin(9.0f * a + 0.3f);
        // A cove on the side the boat comes from (local +x, turned by the scene's yaw).
        const float cove = std::exp(-std::pow((a - 0.35f) / 0.28f, 2.0f)) * 1.6f;
        return std::max(8.9f, r - cove);
    };
    auto h = [&](float x, float z) {
        const float r = std::sqrt(x * x + z * z);
        const float a = std::atan2(z, x);
        const float foot = coast(a) + 0.5f * (fbm3(Vec3(x * 0.3f, 0, z * 0.3f), 41, 3) - 0.5f);
        // The crown: the dome where the statues stand, easing out toward the cliff top.
        const float crown = r < 7.4f ? dome(r) : dome(7.4f) - 0.06f * (r - 7.4f);
        // Rock breaking through the turf: ridged noise, kept off the statues' ground, tallest
        // in crags at the island's back (local -x) and on the headlands.
        const float ridged = 1.0f - std::fabs(2.0f * fbm3(Vec3(x * 0.24f, 0, z * 0.24f), 43, 4) - 1.0f);
        const float back = clampf((-x - 1.0f) / 6.0f, 0.0f, 1.0f);
        const float edge = clampf((r - 7.2f) / 1.2f, 0.0f, 1.0f);
        const float cluster = clampf(smoothstepf(0.5f, 0.68f, fbm3(Vec3(x * 0.16f, 0, z * 0.16f), 45, 3)) + back, 0.0f, 1.0f);
        const float crag = ridged * ridged * edge * cluster * (0.5f + 2.2f * back) +
                           0.12f * (fbm3(Vec3(x * 1.3f, 0, z * 1.3f), 47, 3) - 0.5f) + 0.25f * edge * (fbm3(Vec3(x * 0.6f, 0, z * 0.6f), 49, 3) - 0.4f);
        const float land = crown + crag;
        // The cliff: from its top a unit inside the foot, down to the shelf.
        const float t = (r - (foot - 1.1f)) / 1.1f;
        const float shelf = 0.08f + 0.1f * fbm3(Vec3(x * 1.7f, 0, z * 1.7f), 53, 3) - 0.6f * clampf((r - foot) / 1.6f, 0.0f, 1.0f);
        const float cliff = smoothstepf(0.05f, 0.8f, t);
        // Strata: the cliff face steps in ledges.
        const float ledges = 0.06f * std::sin((land * (1.0f - cliff) + shelf * cliff) * 22.0f) * cliff * (1.0f - cliff) * 4.0f;
        return std::max(mixf(land, shelf, cliff) + ledges, -0.24f);
    };
    const float R = 13.8f;
    Part ground = heightfield(h,
                              [](const Vec3& q) {
                                  const float n = fbm3(q * 3.3f, 13, 3);
                                  const Vec3 rock = lerp(Vec3(0.42f, 0.4f, 0.37f), Vec3(0.62f, 0.6f, 0.56f), n);
                                  const Vec3 turf = lerp(Vec3(0.3f, 0.33f, 0.26f), Vec3(0.4f, 0.42f, 0.33f), n);
                                  const Vec3 wet(0.24f, 0.23f, 0.22f);
                                  if (q.y < 0.12f) return wet;
                                  const float r = std::sqrt(q.x * q.x + q.z * q.z) + 2.0f * (fbm3(q * 0.4f, 17, 3) - 0.5f);
                                  return lerp(turf, rock, smoothstepf(6.8f, 7.8f, r));
                              },
                              -R, -R, R, R, small ? 70 : 200, small ? 70 : 200);
    // Keep the island and its shelf, drop the open sea of the grid.
    Part land;
    land.pos = ground.pos;
    land.nrm = ground.nrm;
    land.col = ground.col;
    for (size_t t = 0; t + 2 < ground.idx.size(); t += 3) {
        const Vec3& a = ground.pos[ground.idx[t]];
        const Vec3& b = ground.pos[ground.idx[t + 1]];
        const Vec3& c = ground.pos[ground.idx[t + 2]];
        if (std::max(a.y, std::max(b.y, c.y)) > -0.235f)
            land.idx.insert(land.idx.end(), {ground.idx[t], ground.idx[t + 1], ground.idx[t + 2]});
    }
    Mesh m;
    m.parts.push_back(std::move(land));

    // Boulders along the foot of the cliffs and stacks standing off the coast.
    Shape rocks;
    content::Rng rng(0x15A7D);
    const Vec3 stone(0.36f, 0.35f, 0.33f);
    for (int i = 0; i < 26; ++i) {
        const float a = float(rng.uniform(0, 2 * kPi));
        const float r = coast(a) + float(rng.uniform(-0.3, 0.6));
        const float size = float(rng.uniform(0.25, 0.6)) * (i % 5 == 0 ? 1.6f : 1.0f);
        const Vec3 c(r * std::cos(a), size * 0.2f, r * std::sin(a));
        addRock(rocks, c, Vec3(size * 1.2f, size * 0.8f, size), float(rng.uniform(0, kPi)), 300u + uint32_t(i), stone);
    }
    const struct { float a, r, height, width; } stacks[] = {
        {2.3f, 13.0f, 2.6f, 0.9f}, {2.55f, 12.4f, 1.5f, 0.6f}, {-1.9f, 12.6f, 2.0f, 0.75f}, {0.95f, 12.3f, 1.1f, 0.55f}};
    for (int i = 0; i < 4; ++i) {
        const auto& st = stacks[i];
        const Vec3 c(st.r * std::cos(st.a), st.height * 0.45f - 0.2f, st.r * std::sin(st.a));
        addRock(rocks, c, Vec3(st.width, st.height * 0.55f, st.width * 0.85f), st.a, 500u + uint32_t(i), stone);
        addRock(rocks, c + Vec3(0.2f, -st.height * 0.35f, -0.15f), Vec3(st.width * 1.5f, st.height * 0.25f, st.width * 1.3f), st.a + 1.0f,
                520u + uint32_t(i), stone * 0.85f);
    }
    Part boulders = meshShape(rocks, small ? 0.12f : 0.06f);
    // Only what stands above the water.
    Part above;
    above.pos = boulders.pos;
    above.nrm = boulders.nrm;
    above.col = boulders.col;
    for (size_t t = 0; t + 2 < boulders.idx.size(); t += 3) {
        if (std::max(boulders.pos[boulders.idx[t]].y, std::max(boulders.pos[boulders.idx[t + 1]].y, boulders.pos[boulders.idx[t + 2]].y)) >
            -0.24f)
            above.idx.insert(above.idx.end(), {boulders.idx[t], boulders.idx[t + 1], boulders.idx[t + 2]});
    }
    m.parts.push_back(std::move(above));
    return m;
}

}  // namespace

}  // namespace kit

CONTENT_ASSETS(scenes) {
    kit::addMeshAsset({"gto.objb", 3, 2.0, kit::makeCoupe});
    kit::addMeshAsset({"sceneboat.objb", 3, 2.5, kit::makeBoatScene});
    kit::addMeshAsset({"headsgarbled.objb", 5, 2.5, kit::makeHeads});
    kit::addMeshAsset({"eyes.objb", 2, 0.3, kit::makeEyes});
    kit::addMeshAsset({"island.objb", 3, 1.0, kit::makeIsland});
}
