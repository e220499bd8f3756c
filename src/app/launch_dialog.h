#pragma once
// The launch dialog's logic, apart from its window: what "Run ... " writes into the settings.
#include <vector>

#include "app/display_mode_list.h"
#include "app/launch_settings.h"
#include "platform/launch_choice.h"

// Applies a "Run ... " choice: multisample, full screen unless windowed, and the selected
// mode's size; with no valid selection the size keeps its value.
void applyLaunchChoice(const LaunchChoice& choice, const std::vector<DisplayMode>& modes,
                       LaunchSettings& settings);
