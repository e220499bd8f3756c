#pragma once
// What the viewer chose in the launch dialog's window. The program's shell turns it into its
// launch settings (app/launch_dialog.h).
struct LaunchChoice {
    bool run = false;          // "Run ... " (or Return); false: "Quit", Escape or close
    int selection = -1;        // combo index, -1 when nothing is selected
    bool windowed = false;     // "Windowed" checked
    bool multisample = false;  // "8x MultiSample" checked
};
