#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/capture_plan.h"
#include "show/scene_table.h"
#include "support/clock_scene.h"

namespace {

class CapturePlan : public ::testing::Test, protected ClockShow {
protected:
    std::vector<int> select(const CaptureOptions& o) {
        std::string error;
        std::vector<int> f = capture_plan::selectFrames(o, timeline(o.fps), error);
        EXPECT_EQ(f.empty(), !error.empty());
        return f;
    }
};

TEST_F(CapturePlan, SelectFrames) {
    const int showFrames = timeline().frameCount();
    struct Case {
        const char* name;
        CaptureOptions options;
        std::vector<int> frames;  // empty: see `count`
        int count;
    };
    auto opts = [](double from, double to, double every = 0.0, int frames = 0) {
        CaptureOptions o;
        o.fps = 8.0;
        o.from = from;
        o.to = to;
        o.every = every;
        o.frames = frames;
        return o;
    };
    auto at60 = [&opts](double from) {
        CaptureOptions o = opts(from, -1.0, 0.0, 1);
        o.fps = 60.0;
        return o;
    };
    CaptureOptions scene = opts(0.0, -1.0);
    scene.scene = "Part_ParticleShadowBoat";
    CaptureOptions sceneRange = opts(1.5, 2.0);
    sceneRange.scene = "Part_ParticleShadowBoat";
    CaptureOptions sceneBeforeRange = opts(0.0, 1.0);  // the boat starts at frame 9
    sceneBeforeRange.scene = "Part_ParticleShadowBoat";
    CaptureOptions sceneOverlap = opts(0.5, 1.5);
    sceneOverlap.scene = "Part_ParticleShadowBoat";
    CaptureOptions perScene = opts(0.0, -1.0);
    perScene.perScene = 2;
    CaptureOptions cuts = opts(0.0, -1.0);
    cuts.cuts = 2;
    CaptureOptions wideCuts = opts(0.0, -1.0);
    wideCuts.cuts = 100;
    const Case cases[] = {
        {"first second", opts(0.0, 1.0), {0, 1, 2, 3, 4, 5, 6, 7}, 8},
        {"from 0.5 to 1", opts(0.5, 1.0), {4, 5, 6, 7}, 4},
        {"every half second", opts(0.0, 2.0, 0.5), {0, 4, 8, 12}, 4},
        {"at most 3 frames", opts(1.0, -1.0, 0.0, 3), {8, 9, 10}, 3},
        {"whole show", opts(0.0, -1.0), {}, showFrames},
        {"to beyond the end", opts(0.0, 1000.0), {}, showFrames},
        {"a scene", scene, {9, 10, 11, 12, 13, 14, 15, 16, 17}, 9},
        {"a scene within a range", sceneRange, {12, 13, 14, 15}, 4},
        {"a range that starts before the scene", sceneOverlap, {9, 10, 11}, 3},
        {"a range that ends before the scene", sceneBeforeRange, {}, 0},
        {"per scene", perScene, {}, 20},
        {"two frames either side of the nine cuts", cuts, {}, 36},
        // Wider than the scenes: each frame once, in order.
        {"cuts wider than the scenes", wideCuts, {}, showFrames},
        {"from beyond the end", opts(900.0, 1000.0), {}, 0},
        // Times whose frame numbers do not fit an int select as the end of the show would.
        {"from far beyond the show", opts(1e12, -1.0), {}, 0},
        {"to far beyond the show", opts(0.0, 1e12), {}, showFrames},
        {"every far beyond the show", opts(0.0, -1.0, 1e12), {0}, 1},
        // A frame's time as the logs print it (to the millisecond) or to the microsecond is
        // that frame, rounded up or down; a time between frames takes the next one.
        {"frame 58 at 60 fps, to the millisecond (0.967)", at60(0.967), {58}, 1},
        {"frame 58 at 60 fps, to the microsecond (0.966667)", at60(0.966667), {58}, 1},
        {"frame 58 at 60 fps, exactly", at60(58.0 / 60.0), {58}, 1},
        {"frame 57 at 60 fps, rounded down (0.95)", at60(0.95), {57}, 1},
        {"between frames 57 and 58 at 60 fps (0.955)", at60(0.955), {58}, 1},
    };
    for (const Case& c : cases) {
        const std::vector<int> f = select(c.options);
        EXPECT_EQ(static_cast<int>(f.size()), c.count) << c.name;
        if (!c.frames.empty()) {
            EXPECT_EQ(f, c.frames) << c.name;
        }
    }
    const std::vector<int> f = select(perScene);
    EXPECT_EQ(f[0], 4);  // the middle of slot 8's frames 0-8
    EXPECT_EQ(f[1], 5);
    EXPECT_EQ(f[2], 13);  // the middle of slot 0's frames 9-17
    const std::vector<int> c = select(cuts);
    EXPECT_EQ(std::vector<int>(c.begin(), c.begin() + 4), (std::vector<int>{7, 8, 9, 10}));  // slot 8 -> slot 0
    const std::vector<int> w = select(wideCuts);
    for (size_t i = 0; i < w.size(); ++i) EXPECT_EQ(w[i], static_cast<int>(i));
}

}  // namespace
