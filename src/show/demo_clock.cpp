/*
 * Computes each real-time step of the demo clock: StepLimiter drops or caps stalls using the step
 * before and the music's position, and lockFactor scales what is kept by the drift between demo
 * time and music.
 */
#include "show/demo_clock.h"

#include <algorithm>
#include <cmath>

namespace demo_clock {

float limitStep(float dt) { return dt > 1.0f ? 0.0f : dt; }

float StepLimiter::limit(float measured) {
    const bool isLong = measured > 1.0f;
    // Example: steps of 1.5 then 1.5 give 0 then 1.5; a lone 1.5 after a 0.016 step gives 0.
    const float kept = isLong && !previousLong_ ? 0.0f : measured;
    previousLong_ = isLong;
    return kept;
}

float StepLimiter::limit(float measured, float musicTime) {
    float kept = limit(measured);
    const float advance = musicTime - previousMusic_;
    previousMusic_ = musicTime;
    if (kept > 1.0f && std::isfinite(advance) && advance > 0.0f) kept = std::min(kept, advance);
    return kept;
}

float realTimeStep(StepLimiter& limiter, float measured, double demoTime, float musicTime) {
    return limiter.limit(measured, musicTime) * lockFactor(demoTime, musicTime);
}

float lockFactor(double demoTime, float musicTime) {
    const float drift = static_cast<float>(demoTime - static_cast<double>(musicTime));
    // Example: the demo 0.5 s ahead gives 1 - 0.2 = 0.8, and 1 s behind gives 1.4.
    float k = static_cast<float>(1.0 - 0.4 * static_cast<double>(drift));
    if (std::isnan(k)) return kMaxRate;
    if (k > kMaxRate) {
        k = kMaxRate;
    } else if (k < kMinRate) {
        k = kMinRate;
    }
    return k;
}

}  // namespace demo_clock
