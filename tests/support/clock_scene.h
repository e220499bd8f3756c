#pragma once
// A scene that only runs its clock, for tests of the fixed-step timeline and what builds on it.
#include "show/data_interface.h"
#include "show/part.h"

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
