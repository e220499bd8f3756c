// The park scan (the shared cloud) at this scene's scale: the file holds metres x 0.001, the
// scene works in metres. Shared by both cloud programs. Needs noise.glsl, lighting.glsl and
// lidar_tree.glsl first.

layout(location = 0) in vec4 inPoint;   // position (file units) and the occlusion term

uniform mat4 MV;
uniform mat4 Local;
uniform float ttime;
uniform float PosX;
uniform float PosY;
uniform float pass;
uniform float ScreenSize;

out vec3 vColour;
out float vGlow;

const float kParkScale = 1000.0;

void hidePoint() {
    gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
    gl_PointSize = 1.0;
    vColour = vec3(0.0);
    vGlow = 0.0;
}

// Places and shades one park point with `shown` (0..1) of its light.
void placeParkPoint(vec4 world, float shown, float warmth) {
    vec4 eye = MV * world;
    float dist = length(eye.xyz);
    shown *= smoothstep(0.25, 0.7, dist);
    gl_Position = gl_ProjectionMatrix * eye;
    if (shown <= 0.0 || any(greaterThan(abs(gl_Position.xyz), vec3(gl_Position.w * 1.02)))) {
        hidePoint();
        return;
    }
    vec3 c = scanColour(inPoint.w, world.y, dist, 0.012);
    // Points that meet as surfaces light more of the picture than the sparse grains they
    // were: a fifth less light each.
    vColour = mix(c, c * vec3(1.12, 0.98, 0.82), warmth) * shown * (0.85 + 0.15 * pass) * 0.8;
    vGlow = 0.3 * inPoint.w / 10.0 * shown;
    // Sized to the scan's spacing, as the park scene sizes them, up to 7 cm (the size of a
    // park point there): crowns near this scene's low cameras stay leaves, not tiles.
    // Within a few metres of the camera (low among the statues) the park's litter and shrubs
    // stand alone before everything else: there they stay smaller, grains rather than tiles.
    gl_PointSize = max(1.0, scanPointPixels(inPoint.w, uint(gl_VertexID), dist, ScreenSize, 0.021, 0.07, 1.1) *
                                mix(0.45, 1.0, smoothstep(1.5, 6.0, dist)));
}

vec4 parkWorld() {
    vec3 p = inPoint.xyz * kParkScale + vec3(PosX, PosY, 0.0);
    return Local * vec4(p, 1.0);
}
