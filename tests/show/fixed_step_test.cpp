#include <gtest/gtest.h>

#include <vector>

#include "show/fixed_step.h"
#include "show/scene_table.h"
#include "support/clock_scene.h"

namespace {

class FixedStep : public ::testing::Test, protected ClockShow {};

TEST_F(FixedStep, StepBefore) {
    EXPECT_EQ(fixed_step::stepBefore(0, 30.0), 0.0f);
    EXPECT_EQ(fixed_step::stepBefore(1, 30.0), static_cast<float>(1.0 / 30.0));
    EXPECT_EQ(fixed_step::stepBefore(7, 8.0), 0.125f);
}

TEST_F(FixedStep, TimelineAndRestoredClocks) {
    scenes[8]->localTime = -0.25f;  // a lead-in, as scenes set in load
    const fixed_step::Timeline t = timeline();
    // Slot 8 runs from -0.25 and passes 1.0 in frame 11: drawn in frames 0-10. Slot 0 is drawn
    // from frame 11 (before its first update), passes 0.5 at half speed in frame 20; the others
    // take 5 frames each.
    const std::vector<fixed_step::Span> spans = fixed_step::spans(t);
    ASSERT_EQ(spans.size(), 10u);
    const int expected[][3] = {{8, 0, 11}, {0, 11, 20}, {5, 20, 25}, {2, 25, 30}, {4, 30, 35},
                               {9, 35, 40}, {1, 40, 45}, {7, 45, 50}, {6, 50, 55}, {3, 55, 60}};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(spans[i].slot, expected[i][0]) << i;
        EXPECT_EQ(spans[i].first, expected[i][1]) << i;
        EXPECT_EQ(spans[i].end, expected[i][2]) << i;
    }
    EXPECT_EQ(t.endFrame, t.frameCount());
    EXPECT_EQ(t.endFrame, spans.back().end);
    for (const auto& s : scenes) {
        EXPECT_FALSE(s->done);
        EXPECT_EQ(s->updateCount, 0u);
    }
    EXPECT_EQ(scenes[8]->localTime, -0.25f);
    EXPECT_EQ(scenes[0]->localTime, 0.0f);
}

TEST_F(FixedStep, NeverEndingShowStopsAtTheLimit) {
    scenes[3]->end = 1e9f;
    const fixed_step::Timeline t = fixed_step::simulate(engine.scenes, engine, 8.0, 500);
    EXPECT_EQ(t.endFrame, -1);
    EXPECT_EQ(t.frameCount(), 500);
}

}  // namespace
