#include "dev/play_step.h"

#include <gtest/gtest.h>

#include "support/suspend_drift.h"

namespace {

// Developer mode plays at the transport's speed, and so does the music. On a machine whose
// frames take more than a second, a suspend (Ctrl-Z) stops both; the step after it is kept
// only as far as the music went, at any speed, so the picture stays with the sound.
TEST(PlayStep, SuspendKeepsTheClockOnTheMusicAtEverySpeed) {
    struct Case {
        double speed;
        double frame;     // every frame's wall time
        double suspend;   // added to the 20th step's
        double maxDrift;  // |demo - music| from the 10th step on, in demo seconds
    };
    const Case cases[] = {
        {1.0, 1.5, 60.0, 0.75},
        {0.5, 1.5, 60.0, 0.4},
        {2.0, 1.5, 60.0, 1.5},
        {0.25, 3.0, 600.0, 0.4},
        {1.0, 1.0 / 60.0, 60.0, 0.05},  // fast frames: a lone stall, dropped
    };
    for (const Case& c : cases) {
        demo_clock::StepLimiter limiter;
        const double worstDrift = worstDriftAroundSuspend(
            c.frame, c.suspend, c.speed, [&limiter, &c](float measured, double demoTime, float music) {
                return dev::playStep(limiter, measured, c.speed, demoTime, music);
            });
        EXPECT_LT(worstDrift, c.maxDrift) << c.speed << "x, " << c.frame << " s frames, " << c.suspend
                                          << " s suspended";
    }
}

TEST(PlayStep, InStepWithTheMusicTheStepIsTheMeasuredOneTimesTheSpeed) {
    demo_clock::StepLimiter limiter;
    EXPECT_FLOAT_EQ(dev::playStep(limiter, 0.016f, 1.0, 10.0, 10.0f), 0.016f);
    EXPECT_FLOAT_EQ(dev::playStep(limiter, 0.016f, 0.5, 10.0, 10.0f), 0.008f);
    EXPECT_FLOAT_EQ(dev::playStep(limiter, 2.0f, 2.0, 10.0, 10.0f), 0.0f);  // a lone stall
}

}  // namespace
