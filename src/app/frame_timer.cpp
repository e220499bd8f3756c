/*
 * Measures the wall time between calls with the platform performance counter.
 */
#include "app/frame_timer.h"

#include "platform/perf_counter.h"

namespace {
// Starts at 0, so the first call returns the counter's whole reading in seconds.
int64_t previousCount = 0;  // render thread only
}

float frameTimer() {
    const int64_t now = platform::queryPerformanceCounter();
    const float seconds = static_cast<float>(static_cast<double>(now - previousCount) /
                                             static_cast<double>(platform::queryPerformanceFrequency()));
    previousCount = now;
    return seconds;
}
