#pragma once
// A scene that only runs its clock, for tests of the fixed-step timeline and what builds on it.
#include <memory>

#include "show/data_interface.h"
#include "show/fixed_step.h"
#include "show/part.h"
#include "show/scene_table.h"

// Its clock advances by frameDelta x rate per update; it is done once past `end`.
class ClockScene : public Part {
public:
    ClockScene(float e, float r) : end(e), rate(r) {}
    void render(Data_Interface*, int, const float*) override {}
    void update(Data_Interface* e) override {
        engine = e;
        timeStep = e->frameDelta * rate;
        ++updateCount;
        localTime += timeStep;
        if (localTime > end) done = true;
    }
    void hookA() override {}
    void onTrigger() override {}
    void hookB() override {}
    void load() override {}
    void finishLoad() override {}
    float end;
    float rate;
};

// A ClockScene in every slot: slot 8 lasts 1 s, the others 0.5 s (slot 0 at half speed: 1 s);
// at 8 fps the steps are exact.
class ClockShow {
public:
    ClockShow() {
        for (int s = 0; s < scene_table::kSlots; ++s) {
            scenes[s] = std::make_unique<ClockScene>(s == 8 ? 1.0f : 0.5f, s == 0 ? 0.5f : 1.0f);
            engine.scenes[s] = scenes[s].get();
        }
    }
    fixed_step::Timeline timeline(double fps = 8.0) { return fixed_step::simulate(engine.scenes, engine, fps, 100000); }

    Data_Interface engine;
    std::unique_ptr<ClockScene> scenes[scene_table::kSlots];
};
