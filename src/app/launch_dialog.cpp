/*
 * Copies a launch dialog choice into the launch settings.
 */
#include "app/launch_dialog.h"

void applyLaunchChoice(const LaunchChoice& choice, const std::vector<DisplayMode>& modes,
                       LaunchSettings& settings) {
    settings.multisample = choice.multisample;
    settings.fullscreen = !choice.windowed;
    // A negative or out-of-range selection skips both assignments, so width and height keep their
    // earlier values.
    if (choice.selection >= 0 && choice.selection < static_cast<int>(modes.size())) {
        settings.width = modes[choice.selection].width;
        settings.height = modes[choice.selection].height;
    }
}
