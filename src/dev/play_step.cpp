/*
 * Limits a measured step against the music's wall-clock advance, then turns it into demo seconds
 * at the transport's speed.
 */
#include "dev/play_step.h"

namespace dev {

float playStep(demo_clock::StepLimiter& limiter, float measured, double speed, double demoTime, float musicTime) {
    // At speed 2, music that advanced 0.1 s took 0.05 s of wall time.
    const float musicWall = speed > 0.0 ? static_cast<float>(static_cast<double>(musicTime) / speed) : musicTime;
    const float kept = limiter.limit(measured, musicWall);
    return static_cast<float>(static_cast<double>(kept) * speed) * demo_clock::lockFactor(demoTime, musicTime);
}

}  // namespace dev
