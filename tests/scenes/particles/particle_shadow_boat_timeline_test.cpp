/*
 * Tests the boat scene's timeline functions: the clock's tick, when the heads replace the boat,
 * the sample-set table and its upload order, camera shots and their cut windows, field of view,
 * sway weights, layer gates and island height. Boundaries are probed with std::nextafter(x, 0),
 * the largest float below x, so each half-open interval is pinned on both sides. Exact checks
 * (EXPECT_EQ) are used wherever a value must match bit for bit.
 */
#include "scenes/particles/particle_shadow_boat_timeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/shaping.h"
#include "show/scene_clock.h"

using namespace boat;

namespace {

float distance(const TVector& a, const TVector& b) { return (a - b).length(); }

// Builds the expected tick step by applying the four factors one at a time, each product taken in
// double and rounded to float. The cases compare with EXPECT_EQ, so the expectation has to repeat
// this rounding; a single combined factor need not give the same float.
float roundedStep(float dt) {
    float s = static_cast<float>(static_cast<double>(dt) * 1.1);
    s = static_cast<float>(static_cast<double>(s) * 0.978);
    s = static_cast<float>(static_cast<double>(s) * 1.033);
    return static_cast<float>(static_cast<double>(s) * 1.002);
}

}  // namespace

// Each case checks the step, the new local time as t + step in float, and the done flag. With a
// zero step at exactly 71 the scene is not done, while 70.99 plus a step that carries it past 71
// is. So done needs the time to pass the end, not just reach it.
TEST(BoatTimeline, Clock) {
    const SceneClock& clock = sceneClock(SceneId::Boat);
    EXPECT_STREQ(clock.name, "Part_ParticleShadowBoat");
    EXPECT_EQ(clock.start, kStartTime);
    EXPECT_EQ(kStartTime, -2.0f);
    struct Case { const char* name; float t; float dt; float step; bool done; };
    const Case cases[] = {
        {"start", -2.0f, 1.0f / 60.0f, roundedStep(1.0f / 60.0f), false},
        {"one second", 10.0f, 1.0f, roundedStep(1.0f), false},
        {"a zero step stands still at the end", 71.0f, 0.0f, 0.0f, false},
        {"just below the end", 70.9f, 0.05f, roundedStep(0.05f), false},
        {"passing the end", 70.99f, 0.02f, roundedStep(0.02f), true},
    };
    for (const Case& c : cases) {
        const ClockTick tk = tick(clock, c.t, c.dt);
        EXPECT_EQ(tk.timeStep, c.step) << c.name;
        EXPECT_EQ(tk.localTime, c.t + c.step) << c.name;
        EXPECT_EQ(tk.done, c.done) << c.name;
    }
    // The rounded step for one second stays within 1e-6 of the exact product of the four factors.
    EXPECT_NEAR(roundedStep(1.0f), 1.1 * 0.978 * 1.033 * 1.002, 1e-6);
}

TEST(BoatTimeline, HeadsReplaceTheBoatFrom35Inclusive) {
    EXPECT_FALSE(headsActive(34.999f));
    // The float just below 35 is still boat time, so the switch happens exactly at 35.
    EXPECT_FALSE(headsActive(std::nextafter(35.0f, 0.0f)));
    EXPECT_TRUE(headsActive(35.0f));
    EXPECT_TRUE(headsActive(70.0f));
    EXPECT_FALSE(headsActive(kStartTime));
}

TEST(BoatTimeline, SampleSets) {
    // The paths are compared as strings, so their doubled and tripled slashes must match character
    // for character.
    struct Case { SampleSet set; const char* path; int grid; float dy; float boxMinY; };
    const Case cases[] = {
        {kSceneSet, "..//newresources/sceneboat.objb", 2560, 415.0f, 0.0f},
        {kCarSet, "..//newresources/gto.objb", 2560, 2225.0f, -1.0f},
        {kHeadsSet, "..//newresources///headsgarbled.objb", 2560, 261.0f, 0.0f},
        {kEyesSet, "..//newresources//eyes.objb", 512, 13004.0f, -10000.0f},
    };
    for (const Case& c : cases) {
        const SampleSetDesc& s = kSampleSetDescs[c.set];
        EXPECT_EQ(std::string(s.path), c.path);
        EXPECT_EQ(s.grid, c.grid) << c.path;
        EXPECT_EQ(s.densityX, 1.0f) << c.path;
        EXPECT_EQ(s.densityY, c.dy) << c.path;
        // Every set shares the same box except its minimum y, which the cases give.
        EXPECT_EQ(s.boxMin.x, -1000.0f);
        EXPECT_EQ(s.boxMin.y, c.boxMinY) << c.path;
        EXPECT_EQ(s.boxMin.z, -1000.0f);
        EXPECT_EQ(s.boxMax.x, 10000.0f);
        EXPECT_EQ(s.boxMax.y, 1000.0f);
        EXPECT_EQ(s.boxMax.z, 1000.0f);
    }
    EXPECT_EQ(kUploadOrder[0], kSceneSet);
    EXPECT_EQ(kUploadOrder[1], kHeadsSet);
    EXPECT_EQ(kUploadOrder[2], kCarSet);
    EXPECT_EQ(kUploadOrder[3], kEyesSet);
    // The total load weight is six load steps, one weight before the uploads, and one weight for
    // each of the four sets in the upload order.
    EXPECT_FLOAT_EQ(6 * kWeightLoadStep + kWeightBeforeUploads + 4 * kWeightPerUpload, kTotalLoadWeight);
}

TEST(BoatTimeline, OpeningShotFollowsTheScript) {
    // Every time before the first cut at 6 is in window 0. Here the eye slides along x as 14 -
    // 0.3t, for example 14.6 at t = -2 and 12.23 at t = 5.9, while the target stays fixed.
    for (float t : {-2.0f, 0.0f, 3.0f, 5.9f}) {
        const CameraShot s = cameraShot(t);
        EXPECT_EQ(s.window, 0);
        EXPECT_NEAR(s.eye.x, 14.0f - 0.3f * t, 1e-5f);
        EXPECT_EQ(s.eye.y, 2.0f);
        EXPECT_NEAR(s.eye.z, 1.4f, 1e-6f);
        EXPECT_EQ(s.target.x, 0.0f);
        EXPECT_EQ(s.target.y, 1.0f);
        EXPECT_NEAR(s.target.z, 1.4f, 1e-6f);
        EXPECT_EQ(s.fov, 45.0f);
    }
}

TEST(BoatTimeline, CameraCutsOnlyAtItsWindows) {
    // These are the 13 cut times. Entry i of kCameraWindowStarts begins window i, so the list is
    // checked against entries 1 to 13, and entry 0 is the opening window.
    const float starts[] = {6.0f, 9.0f, 14.0f, 17.0f, 20.7f, 32.5f, 35.0f, 37.5f, 39.5f, 41.5f, 43.0f, 44.5f, 67.0f};
    for (int i = 0; i < 13; ++i) {
        const float s = starts[i];
        EXPECT_EQ(kCameraWindowStarts[i + 1], s);
        EXPECT_EQ(cameraShot(std::nextafter(s, 0.0f)).window, i) << "before " << s;
        EXPECT_EQ(cameraShot(s).window, i + 1) << "at " << s;
        // A real cut: the eye or the target moves at the window's edge.
        const CameraShot a = cameraShot(std::nextafter(s, 0.0f));
        const CameraShot b = cameraShot(s);
        // Together, the eye and the target must move more than 0.5 across the edge, so a window
        // change is a visible cut.
        EXPECT_GT(distance(a.eye, b.eye) + distance(a.target, b.target), 0.5f) << "cut at " << s;
    }
    // Within a window the camera glides: at 120 frames a second nothing moves by more than a
    // few centimetres from one frame to the next.
    const float dt = 1.0f / 120.0f;
    // t builds up by repeated float addition, so the sampled times drift slightly from exact
    // multiples of dt. Pairs that straddle a cut are skipped.
    for (float t = -2.0f; t < 71.0f; t += dt) {
        const CameraShot a = cameraShot(t);
        const CameraShot b = cameraShot(t + dt);
        if (a.window != b.window) continue;
        ASSERT_LT(distance(a.eye, b.eye), 0.05f) << "eye at " << t;
        ASSERT_LT(distance(a.target, b.target), 0.05f) << "target at " << t;
        ASSERT_LT(std::fabs(a.fov - b.fov), 0.2f) << "fov at " << t;
    }
}

// The expected values are worked out in double with the shaping helpers. For example, 43.5 is
// halfway through the zoom from 41.5 to 45.5, giving 28 + 18 * ease(0.5, 3), and the ramp toward
// the end starts at 68.6.
TEST(BoatTimeline, FieldOfView) {
    struct Case { const char* name; float t; double fov; };
    const Case cases[] = {
        {"start", -2.0f, 45.0},
        {"just before the zoom", std::nextafter(41.5f, 0.0f), 45.0},
        {"the zoom starts narrow", 41.5f, 28.0},
        {"half way", 43.5f, 28.0 + 18.0 * ease(0.5, 3.0)},
        {"open", 45.5f, 46.0},
        {"the end's ramp starts", 68.6f, 46.0},
        {"end", 71.0f, 46.0 - 5.0 * ramp(71.0 - 68.6)},
    };
    for (const Case& c : cases) EXPECT_NEAR(fieldOfView(c.t), c.fov, 1e-4) << c.name;
    // Combined with the last case, this means 46 - 5 * ramp(2.4) must be below 40, so ramp(2.4)
    // exceeds 1.2.
    EXPECT_LT(fieldOfView(71.0f), 40.0f);
}

// The weight is constant on three spans, stepping exactly at 35 and at 43.
TEST(BoatTimeline, SwayWeights) {
    struct Case { float t; double w; };
    const Case cases[] = {
        {-2.0f, 0.00006786}, {std::nextafter(35.0f, 0.0f), 0.00006786}, {35.0f, 0.00084825},
        {std::nextafter(43.0f, 0.0f), 0.00084825}, {43.0f, 0.00027144}, {71.0f, 0.00027144},
    };
    for (const Case& c : cases) EXPECT_EQ(swayWeight(c.t), c.w) << c.t;
}

// Each gate is half-open: a layer is drawn from its start time inclusive up to, but not including,
// its end time.
TEST(BoatTimeline, LayerGates) {
    struct Case { Layer layer; float t; bool drawn; };
    const Case cases[] = {
        {Layer::Ripples, std::nextafter(6.0f, 0.0f), false}, {Layer::Ripples, 6.0f, true},
        {Layer::Ripples, std::nextafter(9.0f, 0.0f), true},  {Layer::Ripples, 9.0f, false},
        {Layer::Wake, 9.0f, true},                           {Layer::Wake, 14.0f, false},
        {Layer::DipToBlack, std::nextafter(20.0f, 0.0f), false}, {Layer::DipToBlack, 20.0f, true},
        {Layer::DipToBlack, 20.7f, false},                   {Layer::Ripples, 20.7f, true},
        {Layer::Ripples, 27.0f, false},                      {Layer::FadeIn, std::nextafter(35.0f, 0.0f), false},
        {Layer::FadeIn, 35.0f, true},                        {Layer::FadeIn, 37.5f, false},
        {Layer::Embers, 37.5f, true},                        {Layer::Embers, 41.5f, false},
        {Layer::MoonRays, 41.5f, true},                      {Layer::MoonRays, 43.0f, false},
        {Layer::GazeLines, 43.0f, true},                     {Layer::GazeLines, 44.5f, false},
        {Layer::MoonRays, 44.5f, true},                      {Layer::MoonRays, 51.0f, false},
        {Layer::Embers, 51.0f, true},                        {Layer::Embers, std::nextafter(55.0f, 0.0f), true},
        {Layer::Embers, 55.0f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layerDrawn(c.layer, c.t), c.drawn) << static_cast<int>(c.layer) << " at " << c.t;
    }
    // The dip to black runs from 20.0 to 20.7, so 20.35 is its midpoint, at progress 0.5. Outside
    // its span, at 21, the progress reads 0.
    EXPECT_FLOAT_EQ(layerProgress(Layer::DipToBlack, 20.35f), 0.5f);
    EXPECT_EQ(layerProgress(Layer::DipToBlack, 21.0f), 0.0f);
}

TEST(BoatTimeline, IslandHeight) {
    EXPECT_NEAR(islandHeight(kIslandCentre.x, kIslandCentre.z), 1.46f, 1e-5f);
    // Twelve units out along x from the centre, the height has fallen from 1.46 to -0.24.
    EXPECT_NEAR(islandHeight(kIslandCentre.x + 12.0f, kIslandCentre.z), -0.24f, 1e-5f);
    EXPECT_GT(islandHeight(kIslandCentre.x + 5.0f, kIslandCentre.z + 3.0f), 0.9f);
}
