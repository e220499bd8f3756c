/*
 * Replays the scenes' clocks at a fixed step to record which slot is drawn in each frame, then
 * groups those frames into spans per slot. simulate saves the clock fields of every non-null scene
 * and the engine's frameDelta, runs updateActive once per frame, and restores all of them
 * afterwards, so the live show resumes unchanged.
 */
#include "show/fixed_step.h"

#include "show/data_interface.h"
#include "show/part.h"
#include "show/scene_table.h"

namespace fixed_step {

float stepBefore(int frame, double fps) { return frame == 0 ? 0.0f : static_cast<float>(1.0 / fps); }

Clock save(const Part& p) {
    return {p.localTime, p.updateCount, p.timeStep, p.tuneX, p.tuneY, p.display, p.engine, p.done};
}

void restore(Part& p, const Clock& c) {
    p.localTime = c.localTime;
    p.updateCount = c.updateCount;
    p.timeStep = c.timeStep;
    p.tuneX = c.tuneX;
    p.tuneY = c.tuneY;
    p.display = c.display;
    p.engine = c.engine;
    p.done = c.done;
}


Timeline simulate(Part* const scenes[], Data_Interface& engine, double fps, int maxFrames) {
    Clock saved[scene_table::kSlots];
    for (int s = 0; s < scene_table::kSlots; ++s) {
        if (scenes[s] != nullptr) saved[s] = save(*scenes[s]);
    }
    const float savedDelta = engine.frameDelta;

    Timeline t;
    // Stops in the frame in which the last slot's scene reports done; that frame gets no entry, so
    // drawnSlot's size then equals endFrame.
    const Part* last = scenes[scene_table::kLastSlot];
    for (int frame = 0; frame < maxFrames; ++frame) {
        engine.frameDelta = stepBefore(frame, fps);
        scene_table::updateActive(scenes, engine);
        if (last != nullptr && last->done) {
            t.endFrame = frame;
            break;
        }
        t.drawnSlot.push_back(static_cast<int8_t>(scene_table::activeSlot(scenes)));
    }

    for (int s = 0; s < scene_table::kSlots; ++s) {
        if (scenes[s] != nullptr) restore(*scenes[s], saved[s]);
    }
    engine.frameDelta = savedDelta;
    return t;
}

std::vector<Span> spans(const Timeline& timeline) {
    std::vector<Span> result;
    for (int slot : scene_table::kPlayOrder) {
        // first stays -1 while the slot never appears; end is one past its last frame, so frames
        // of other slots between two appearances fall inside the span.
        Span span{slot, -1, -1};
        for (int f = 0; f < timeline.frameCount(); ++f) {
            if (timeline.drawnSlot[f] != slot) continue;
            if (span.first < 0) span.first = f;
            span.end = f + 1;
        }
        if (span.first >= 0) result.push_back(span);
    }
    return result;
}

}  // namespace fixed_step
