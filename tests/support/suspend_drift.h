#pragma once
// A slow machine with a suspend in the middle: 40 frames of `frame` seconds of wall time each,
// the 20th `suspend` seconds longer, with the music playing at `speed` only while the program
// runs. `step(measured, demoTime, musicTime)` is the real-time step under test. Returns the
// worst |demo time - music| from the 10th frame on, as the music lock sees it: the demo clock
// before its step against the music just read.
#include <algorithm>
#include <cmath>

template <typename Step>
double worstDriftAroundSuspend(double frame, double suspend, double speed, Step step) {
    double demoTime = 0.0;
    double music = 0.0;
    double worst = 0.0;
    for (int i = 0; i < 40; ++i) {
        const double measured = i == 0 ? 0.0 : i == 20 ? frame + suspend : frame;
        if (i > 0) music += frame * speed;
        if (i >= 10) worst = std::max(worst, std::abs(demoTime - music));
        demoTime += step(static_cast<float>(measured), demoTime, static_cast<float>(music));
    }
    return worst;
}
