/*
 * Forwards the scenes' loading progress to the engine's callback and holds the loading-frame hook.
 */
#include "show/load_progress.h"

#include "show/data_interface.h"

void (*loadingFrameHook)() = nullptr;

void reportLoadProgress(Data_Interface* engine, float weight) {
    if (engine != nullptr && engine->loaderCallback != nullptr) engine->loaderCallback(weight);
}
