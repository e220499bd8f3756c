#pragma once
// One real-time step of developer mode's clock while it plays: the show's own rule (the stall
// rule, the cap at the music's advance, the pull toward the music) at the transport's speed.
// The music plays at that speed too, so its advance is compared in wall-clock seconds.
#include "show/demo_clock.h"

namespace dev {

float playStep(demo_clock::StepLimiter& limiter, float measured, double speed, double demoTime, float musicTime);

}  // namespace dev
