// The closing scene's shared look: how a scan point is shaded from its occlusion term, the
// night haze of the scan, and what the scene writes into its third colour output
// (x glow, y kind of surface) for the post passes. Needs noise.glsl, lighting.glsl and
// scan.glsl first.
//
// NOTE: everything the scene pass draws writes alpha 0 into its colour output, over the
// clear's alpha of 1: the sky cube, drawn late without depth testing, adds its light only
// where alpha is still 1 (blend factor GL_DST_ALPHA), so stars never show through the scan.

const float kSceneNear = 0.1;
const float kSceneFar = 1000.0;

// Kinds of surface in the material output's y.
const float kKindSky = 0.0;
const float kKindPoint = 0.25;
const float kKindSilhouette = 0.5;
const float kKindMarble = 0.75;
const float kKindFloral = 1.0;

// Eye-space distance of a depth-buffer value of the scene camera.
float sceneDepth(float d) {
    return kSceneNear * kSceneFar / (kSceneFar - d * (kSceneFar - kSceneNear));
}

// A scan point, shaded as the other scan scenes shade theirs (scanShade: dark where shut in,
// warm white where open), a little cooler high up; the far points sink into the haze. This
// scene works in metres, so the haze is its own.
vec3 scanColour(float occlusion, float height, float dist, float hazeDensity) {
    vec3 c = scanShade(occlusion) * 1.15;
    c = mix(c, c * vec3(0.9, 0.96, 1.05), smoothstep(1.0, 7.0, height));
    return applyHaze(c, dist, hazeDensity);
}

// Point size in pixels for a point `worldSize` metres across, `dist` away, in a picture
// `screenHeight` pixels high, through the scene's projection. Close up it stops at one
// percent of the picture's width (this scene's camera walks among the scan, nearer to it than
// the other scan scenes' cameras come).
float scanSpritePixels(float worldSize, float dist, float screenHeight) {
    float pixels = worldSize * gl_ProjectionMatrix[1][1] * screenHeight * 0.5 / max(dist, 1e-3);
    float width = screenHeight * gl_ProjectionMatrix[1][1] / gl_ProjectionMatrix[0][0];
    return clamp(pixels, 1.0, max(2.0, width * 0.01));
}

// The size of a scan point with record value `w` (its spacing and occlusion packed), between
// `smallest` and `largest` metres, a little more or less than its neighbours so a surface does
// not look like a grid: the same rule as the town's and the park's points.
// `cover` is how many spacings a point spans: 1.1 for a scanner's regular rings, more where
// the points were thinned at random (the bake), which leaves gaps of twice the mean spacing.
float scanPointPixels(float w, uint id, float dist, float screenHeight, float smallest, float largest, float cover) {
    float jitter = 0.9 + 0.2 * hash1(id, 7u);
    float size = clamp(scanSpacing(w) * cover, smallest, largest) * jitter;
    return max(1.0, scanSpritePixels(size, dist, screenHeight) * scanShutInScale(w));
}
