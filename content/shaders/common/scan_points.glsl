// The scan clouds' vertex stage: one point per record, (x, y, z, occlusion term), through
// "MV" and "MP". The including shader defines SCAN_POINT_SIZE (world size of a point, scene
// units) and may define SCAN_REVEAL to let the scan grow out from a centre.
// Needs noise.glsl and scan.glsl first.

layout(location = 0) in vec4 inPoint;

uniform mat4 MV;
uniform mat4 MP;
uniform float ScreenSize;
uniform float pass;      // 0: the soft body behind, 1: the crisp points
uniform float ttime;
uniform float PosX;
uniform float PosY;

out vec3 vColour;
out float vOpen;

// How far the scan reaches from its middle in x and z (scene units).
#ifndef SCAN_EXTENT
#define SCAN_EXTENT 0.03
#endif

// Haze by distance, and the scan's edge: its last metres sink into the night's haze, so the
// survey fades out rather than stopping at a hard line.
vec3 scanSurfaceHaze(vec3 c, vec3 p, float dist) {
    c = scanHaze(c, dist, 0.045);
    float edge = max(abs(p.x), abs(p.z));
    return mix(c, kScanNight, smoothstep(SCAN_EXTENT - 10.0 * kScanMetre, SCAN_EXTENT - kScanMetre, edge));
}

void scanPoint(float reveal) {
    vec3 p = inPoint.xyz + vec3(PosX, PosY, 0.0) * kScanMetre;
    vec4 view = MV * vec4(p, 1.0);
    gl_Position = MP * view;
    float dist = -view.z;
    float body = 1.0 - step(0.5, pass);
    vOpen = clamp(inPoint.w / 10.0, 0.0, 1.0);
    // The growing scan: points beyond the front are not drawn yet; the front glows. The
    // body pass adds nothing now that every point covers the gaps around it.
    if (reveal < 0.0 || body > 0.5) {
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
        gl_PointSize = 1.0;
        vColour = vec3(0.0);
        return;
    }
    vec3 c = scanShade(inPoint.w) * scanShimmer(p, ttime);
    c += vec3(0.55, 0.45, 0.32) * (1.0 - smoothstep(0.0, 0.004, reveal));
    vColour = scanSurfaceHaze(c, p, dist);
    // Each point covers the gaps to its neighbours (the scan's own spacing there), a little
    // more or less than its neighbours so the surface does not look like a grid.
    float jitter = 0.9 + 0.2 * hash1(uint(gl_VertexID), 7u);
    float spacing = scanSpacing(inPoint.w) * kScanMetre;
    float size = clamp(spacing * 1.1, SCAN_POINT_SIZE * 0.3, SCAN_POINT_SIZE * 1.8) * jitter;
    gl_PointSize = max(1.0, scanPointSize(size, dist, MP, ScreenSize) * scanShutInScale(inPoint.w));
}
