// Where the boat scene puts its sample sets in the world, and its time marks. The scene's C++
// side places the eyes' stare and the island by the same numbers (particle_shadow_boat_*.h).

const float kHeadsFrom = 35.0;        // the heads set replaces the boat from here on
// The car's windows: it forms from kCarIn, and gives the boat back from kCarOut.
const float kCarIn1 = 14.0;
const float kCarOut1 = 18.2;
const float kCarIn2 = 27.0;
const float kCarOut2 = 31.0;

// The meshes come out of the scatter at the sizes their area budgets gave them; these bring
// them to one world: the boat and the car about 4.4 units long, bow toward -z, at the origin;
// the heap about 4.1 units across and 3.2 high; the eyes 0.65 units apart, looking toward +x,
// set into the heap's flank among the heads (its surface there is about 1 from the middle),
// so they stare out of the heap rather than float above it.
const float kBoatScale = 0.536;
const float kCarScale = 0.763;
const float kHeadsScale = 0.33;
const float kEyesScale = 2.2;
const vec3 kEyesCentre = vec3(1.05, 1.6, 0.0);
const float kWaterTop = 0.09;         // boat-scene points below this are the water

vec3 boatWorld(vec3 p) { return p * kBoatScale; }
vec3 carWorld(vec3 p) { return p * kCarScale; }
// The heap breathes and settles while it stands: a slow swell that runs out from its middle,
// and a lean that comes and goes, so its 25 s are never still. (ttime is the scene's clock;
// the including shader declares it.)
vec3 headsWorld(vec3 p) {
    vec3 q = p * kHeadsScale;
    float swell = 0.035 * sin(0.9 * ttime - 1.6 * length(q.xz)) + 0.02 * sin(0.37 * ttime + q.y * 1.3);
    q.xz *= 1.0 + swell;
    q.y *= 1.0 + 0.6 * swell;
    q.x += 0.07 * sin(0.23 * ttime) * q.y;
    q.z += 0.05 * sin(0.31 * ttime + 1.0) * q.y;
    return q;
}
// The eyes look along +z in their file: a quarter turn makes them look along +x.
vec3 eyesWorld(vec3 p) { return kEyesCentre + vec3(p.z, p.y, -p.x) * kEyesScale; }

// An eye at world point p, carved in the heads' marble: the eyeball's dome lit by the same
// moon as the heads, the iris an incised ring and the pupil a shallow drilled hollow, as on
// the statues, so the eyes belong to the heap. `stone` is the marble's colour there.
vec3 eyeColour(vec3 p, vec3 stone) {
    vec3 local = p - kEyesCentre;
    float side = local.z > 0.0 ? 1.0 : -1.0;
    vec3 centre = vec3(0.0, 0.0, side * 0.325);
    vec3 d = normalize(p - kEyesCentre - centre);
    float moon = clamp(dot(d, normalize(vec3(0.55, 0.75, 0.35))), 0.0, 1.0);
    vec3 c = stone * (0.1 + 1.0 * pow(moon, 1.3));
    float r = length(d.yz);
    if (d.x > 0.0) {
        float ring = smoothstep(0.05, 0.0, abs(r - 0.42));   // the iris's incised edge
        float hollow = smoothstep(0.2, 0.12, r);             // the drilled pupil
        c *= (1.0 - 0.45 * ring) * (1.0 - 0.55 * hollow);
    }
    return c;
}
