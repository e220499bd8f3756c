#pragma once
// Planning an offline capture: which frames of the fixed-step timeline to render.
#include <string>
#include <vector>

#include "capture/capture_options.h"
#include "show/fixed_step.h"

namespace capture_plan {

// The frames to render, ascending. Fills `error` and returns nothing when the options select
// no frame at all (a range beyond the end of the show, say).
std::vector<int> selectFrames(const CaptureOptions& options, const fixed_step::Timeline& timeline, std::string& error);

}  // namespace capture_plan
