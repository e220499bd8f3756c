// Lidar scans as the show draws them: points sized by their distance and shaded by their
// occlusion term (the share of the sky each point saw when the scan was prepared, 0 .. 10 in
// the cloud's fourth component): open ground bright and warm, the space under crowns, in
// corners and behind walls dark and cool. Scene units are a thousandth of a metre; the
// scan cameras clip at 0.001 and 0.4.
// Needs noise.glsl first.

const float kScanNear = 0.001;
const float kScanFar = 0.4;
const float kScanMetre = 0.001;

// Eye-space distance (scene units) of a depth-buffer value of a scan camera.
float scanLinearDepth(float d) {
    return kScanNear * kScanFar / (kScanFar - d * (kScanFar - kScanNear));
}

// Pixel size of a point `worldSize` across at eye distance `dist`, for projection `mp` and a
// view `screenWidth` pixels wide. Close up the size stops at two percent of the picture's
// width: nearer than that the scan's points are dense enough to meet without it.
float scanPointSize(float worldSize, float dist, mat4 mp, float screenWidth) {
    float pixels = worldSize * mp[0][0] * screenWidth * 0.5 / max(dist, 1e-6);
    return clamp(pixels, 1.0, max(2.0, screenWidth * 0.015));
}

// The scan's spacing around a point, in metres, from the record's fourth value: the
// generator packs a spacing code into the six low bits under the occlusion term
// (5 mm x 2^(code / 8)).
float scanSpacing(float w) {
    uint q = uint(w * 6553.5 + 0.5);
    return 0.005 * exp2(float(q & 63u) / 8.0);
}

// How much of its size a point keeps by its occlusion term `w` (0 .. 10). Shut-in points
// (glass, the insides of crowns and hollows, the undersides of ledges) are few among lit ones
// and stand on faces of their own: at full size each would be a dark square on the surface
// in front. They keep half their size; where they are all there is (under a crown) the gap
// fill joins them.
float scanShutInScale(float w) {
    return 1.0 - 0.5 * (1.0 - smoothstep(0.12, 0.5, clamp(w / 10.0, 0.0, 1.0)));
}

// The scan's colour for an occlusion term `w` (0 .. 10): deep blue-grey where the point is
// shut in, pale warm grey where it is open to the sky. A street between houses sees half the
// sky that open paving sees, and both read as lit surfaces: the curve is full from about
// 0.7 of the sky on and falls away through the half-shut terms into the dark of corners,
// crowns and the undersides of things.
vec3 scanShade(float w) {
    float open = clamp(w / 10.0, 0.0, 1.0);
    float light = pow(smoothstep(0.0, 0.7, open), 0.8);
    vec3 shut = vec3(0.07, 0.08, 0.11);
    vec3 lit = vec3(0.80, 0.775, 0.73);
    return mix(shut, lit, light);
}

// A faint shimmer of scan lines rising through the points. (No sweep across the ground: on
// open paving its bright line read as a seam.)
float scanShimmer(vec3 p, float ttime) {
    float line = fract(p.y / (0.35 * kScanMetre) - ttime * 0.6);
    return 1.0 + 0.06 * smoothstep(0.9, 1.0, line);
}

// Haze by distance in scene units: the scan fades into the night beyond a few tens of metres.
// The haze colour is the one the night background has at the horizon, so far points sink
// into it instead of standing out as a glitter of single pixels.
const vec3 kScanNight = vec3(0.040, 0.043, 0.056);
vec3 scanHaze(vec3 c, float dist, float reach) {
    return mix(kScanNight, c, exp(-max(dist - 0.004, 0.0) / reach));
}

// The night behind a scan, from the screen position alone (the cameras stay near level): a dim
// band at the horizon rising into blue-black, with fine stars of our own above it.
vec3 scanNightBackground(vec2 uv, vec2 resolution, float horizon) {
    float up = uv.y - horizon;
    vec3 c = mix(vec3(0.055, 0.055, 0.07), vec3(0.012, 0.015, 0.028), smoothstep(0.0, 0.6, up));
    c = mix(c, kScanNight, smoothstep(0.0, -0.25, up));
    vec2 cellPos = uv * resolution / 2.0;
    vec2 cell = floor(cellPos);
    float star = step(0.992, hash12(cell)) * smoothstep(0.55, 0.1, length(fract(cellPos) - 0.5));
    return c + vec3(0.7, 0.75, 0.85) * star * (0.4 + 0.6 * hash12(cell + 3.0)) * smoothstep(0.02, 0.2, up);
}

// Linear eye distance of a depth-buffer value for a perspective camera with clip planes
// `near` and `far`.
float scanEyeDistance(float d, float near, float far) {
    return near * far / (far - d * (far - near));
}

// The eight directions of the neighbour rings, a quarter turn apart in pairs.
const vec2 kScanRing[8] = vec2[8](vec2(1.0, 0.0), vec2(0.70710678, 0.70710678), vec2(0.0, 1.0),
                                  vec2(-0.70710678, 0.70710678), vec2(-1.0, 0.0), vec2(-0.70710678, -0.70710678),
                                  vec2(0.0, -1.0), vec2(0.70710678, -0.70710678));

// How a scan surface sits at one pixel, from the depth buffer around it: its slope (log2 of
// the eye distance per pixel, in x and y) and its eye distance.
struct ScanPlane {
    float logDepth;
    vec2 slope;
};

// The surface's plane at a covered pixel: per axis the flatter of the two one-sided
// differences `reach` pixels out, so that a silhouette beside the pixel does not tilt it.
ScanPlane scanPlaneAt(sampler2D depthTex, vec2 uv, vec2 texel, float centreDepth, float near, float far, float reach) {
    ScanPlane plane;
    plane.logDepth = log2(scanEyeDistance(centreDepth, near, far));
    for (int axis = 0; axis < 2; ++axis) {
        vec2 o = (axis == 0 ? vec2(reach, 0.0) : vec2(0.0, reach)) * texel;
        float dp = texture(depthTex, uv + o).r;
        float dm = texture(depthTex, uv - o).r;
        float fwd = dp < 0.99999 ? log2(scanEyeDistance(dp, near, far)) - plane.logDepth : 1e6;
        float back = dm < 0.99999 ? plane.logDepth - log2(scanEyeDistance(dm, near, far)) : 1e6;
        float g = abs(fwd) < abs(back) ? fwd : back;
        plane.slope[axis] = abs(g) > 1e5 ? 0.0 : g / reach;
    }
    // A real surface changes its distance by a few percent a pixel at most; beyond that the
    // estimate has straddled two surfaces.
    plane.slope = clamp(plane.slope, vec2(-0.08), vec2(0.08));
    return plane;
}

// Eye-dome lighting that allows for the surface's slope, and the surface's calm colour.
// Each of eight neighbours `radius` pixels away is compared with the pixel's plane rather
// than with the pixel itself, so a street or a wall seen at a glancing angle stays lit, while
// edges, creases and silhouettes (neighbours standing in front of the plane) darken. The
// threshold grows with the slope by `sprite` pixels' worth: a flat point sprite on a surface
// seen at a slant stands a step in front of the next one, and that step is no crease.
// Neighbours on the plane also give the pixel their colour, so the points of one surface
// merge into it. Returns the shade (0 .. 1); `calm` receives the blended colour.
float scanSurfaceShade(sampler2D colourTex, sampler2D depthTex, vec2 uv, vec2 texel, ScanPlane plane, vec3 centreColour,
                       float near, float far, float radius, float sprite, float strength, out vec3 calm) {
    float tolerance = 0.0015 + length(plane.slope) * sprite;
    float sum = 0.0;
    vec3 colour = centreColour;
    float weight = 1.0;
    for (int ring = 0; ring < 2; ++ring) {
        float r = radius * (ring == 0 ? 1.0 : 2.2);
        for (int i = ring; i < 8; i += 1 + ring) {
            vec2 o = kScanRing[i] * r;
            vec2 at = uv + o * texel;
            float d = texture(depthTex, at).r;
            if (d >= 0.99999) continue;
            float excess = plane.logDepth + dot(plane.slope, o) - log2(scanEyeDistance(d, near, far));
            if (ring == 0) sum += max(0.0, excess - tolerance);
            float w = 1.0 - smoothstep(tolerance, tolerance * 2.0 + 0.003, abs(excess));
            colour += texture(colourTex, at).rgb * w;
            weight += w;
        }
    }
    calm = colour / weight;
    return exp(-sum / 8.0 * 300.0 * strength);
}

// Ambient occlusion from the depth buffer around a scan point: neighbours that stand in front
// of the point's plane by more than a few centimetres darken it, within `radius` (scene
// units). The taps follow a fixed spiral; a pattern that turned from pixel to pixel would
// speckle a surface that should be even.
float scanOcclusion(sampler2D depthTex, vec2 uv, vec2 resolution, ScanPlane plane, float centreZ, float radius) {
    float pixelRadius = clamp(radius / (centreZ * 0.5), 1.5 / resolution.y, 0.05);
    float aspect = resolution.x / resolution.y;
    float occ = 0.0;
    const int kTaps = 8;
    for (int i = 0; i < kTaps; ++i) {
        float f = (float(i) + 0.5) / float(kTaps);
        float a = 0.6 + float(i) * 2.39996;
        vec2 off = vec2(cos(a) / aspect, sin(a)) * pixelRadius * sqrt(f);
        float z = scanLinearDepth(texture(depthTex, uv + off).r);
        float expected = centreZ * exp2(dot(plane.slope, off * resolution));
        float dz = expected - z;
        occ += smoothstep(radius * 0.05, radius * 0.6, dz) * (1.0 - smoothstep(radius * 2.0, radius * 6.0, dz));
    }
    return 1.0 - occ / float(kTaps);
}

// Fills a pixel that no point reached but that lies inside a surface: along each of the four
// lines through the pixel, the nearest covered pixel on either side within `steps` steps of
// `stride` pixels. Where both ends of most lines land on points, the pixel takes their colour,
// leaning to the nearest of them in depth (a gap in a near wall is not filled with what lies
// far behind it). Where only one side has points (the rim of a silhouette, the edge of the
// scan) it stays open. Returns the colour and, in alpha, how much of it to take (0 .. 1).
vec4 scanFillGap(sampler2D colourTex, sampler2D depthTex, vec2 uv, vec2 texel, float stride, int steps) {
    float hitDepth[8];
    vec3 hitColour[8];
    float nearest = 1.0;
    for (int i = 0; i < 8; ++i) {
        hitDepth[i] = 1.0;
        hitColour[i] = vec3(0.0);
        for (int k = 1; k <= steps; ++k) {
            vec2 at = uv + kScanRing[i] * texel * stride * float(k);
            float d = texture(depthTex, at).r;
            if (d < 0.99999) {
                hitDepth[i] = d;
                hitColour[i] = texture(colourTex, at).rgb;
                nearest = min(nearest, d);
                break;
            }
        }
    }
    float lines = 0.0;
    for (int i = 0; i < 4; ++i) lines += (hitDepth[i] < 0.99999 && hitDepth[i + 4] < 0.99999) ? 1.0 : 0.0;
    vec3 sum = vec3(0.0);
    float weight = 0.0;
    for (int i = 0; i < 8; ++i) {
        if (hitDepth[i] >= 0.99999) continue;
        // Depth-buffer values crowd near 1, so compare them relative to what is left.
        float w = exp(-(hitDepth[i] - nearest) / max(1.0 - nearest, 1e-6) * 40.0);
        sum += hitColour[i] * w;
        weight += w;
    }
    return vec4(sum / max(weight, 1e-6), smoothstep(1.5, 3.0, lines));
}

// How much of the frame glows: the quarter-size glow source on a coarse grid. It is wide and
// soft, so sixteen taps follow the picture smoothly as the camera moves.
float scanFrameGlow(sampler2D glowTex) {
    float sum = 0.0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) sum += dot(texture(glowTex, (vec2(x, y) + 0.5) / 4.0).rgb, vec3(0.299, 0.587, 0.114));
    return sum / 16.0;
}

// The composites' exposure: the picture is stopped down when most of the frame is bright
// surface (the camera low over open paving), so that such a frame sits with the rest of the
// survey instead of washing out. Divide the picture by it.
float scanStopDown(sampler2D glowTex) {
    return 1.0 + 7.0 * max(scanFrameGlow(glowTex) - 0.04, 0.0);
}
