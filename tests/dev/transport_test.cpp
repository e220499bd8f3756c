/*
 * Tests the developer transport that turns key presses into moves on the demo timeline: seeks,
 * frame steps, pause toggles, speed changes and loops. Each test builds a fresh Transport, sets
 * its state, calls press with a key and the current demo time, and then checks two things. The
 * first is the returned Move. The second is the state press leaves behind: paused, looping, the
 * loop points and speed. loopWraps and spanAt are checked against the spans set up here.
 */
#include <gtest/gtest.h>

#include "dev/transport.h"

namespace {

using dev::Move;
using dev::Transport;

// Three back-to-back scenes covering 0 to 40 s. The end at 40 with a frameStep of 0.5 is why a
// right press at 38 lands at 39.5: 38 + 5 is clamped to 40 - 0.5.
Transport threeScenes() {
    Transport t;
    t.spans = {{"A", 0.0, 10.0}, {"B", 10.0, 25.0}, {"C", 25.0, 40.0}};
    t.frameStep = 0.5;  // coarse, so the table's figures read easily
    return t;
}

// The third field is the auto-repeat flag, so key gives a fresh press and held sets it.
dev::KeyPress key(int scancode, bool shift = false) { return {scancode, shift, false}; }
// The system's auto-repeat of a key held down.
dev::KeyPress held(int scancode) { return {scancode, false, true}; }

// One key at a time from a given demo time, on a fresh transport (paused where the case says).
TEST(Transport, WhereKeysLand) {
    // target is only meaningful for Seek and StepForward; other kinds carry 0.0 as a filler.
    struct Case {
        const char* name;
        dev::KeyPress key;
        double now;
        bool paused;
        Move::Kind kind;
        double target;
    };
    // Worked edges: page up at 30 (scene C, from 25) goes to 10, the start of B, not of C. Down
    // while paused comes back as a Seek to now - frameStep, while up is a StepForward. Page down
    // in the last scene has nowhere to go and yields None.
    const Case cases[] = {
        {"right 5 s", key(dev::kKeyRight), 12.0, false, Move::Seek, 17.0},
        {"left 5 s", key(dev::kKeyLeft), 12.0, false, Move::Seek, 7.0},
        {"shift right 1 s", key(dev::kKeyRight, true), 12.0, false, Move::Seek, 13.0},
        {"shift left 1 s", key(dev::kKeyLeft, true), 12.0, false, Move::Seek, 11.0},
        {"left clamps at 0", key(dev::kKeyLeft), 2.0, false, Move::Seek, 0.0},
        {"right clamps one frame before the end", key(dev::kKeyRight), 38.0, false, Move::Seek, 39.5},
        {"page down: next scene", key(dev::kKeyPageDown), 12.0, false, Move::Seek, 25.0},
        {"page up: previous scene", key(dev::kKeyPageUp), 30.0, false, Move::Seek, 10.0},
        {"page up in the first scene", key(dev::kKeyPageUp), 3.0, false, Move::Seek, 0.0},
        {"page down in the last scene", key(dev::kKeyPageDown), 30.0, false, Move::None, 0.0},
        {"home", key(dev::kKeyHome), 30.0, false, Move::Seek, 0.0},
        {"up while paused: a frame on", key(dev::kKeyUp), 12.0, true, Move::StepForward, 12.5},
        {"down while paused: a frame back", key(dev::kKeyDown), 12.0, true, Move::Seek, 11.5},
        {"up while playing: nothing", key(dev::kKeyUp), 12.0, false, Move::None, 0.0},
        {"space pauses", key(dev::kKeySpace), 12.0, false, Move::Pause, 0.0},
        {"space resumes", key(dev::kKeySpace), 12.0, true, Move::Resume, 0.0},
        {"another key", key(4), 12.0, false, Move::None, 0.0},
        // Held keys: seeks and frame steps repeat, toggles and the screenshot do not.
        {"left held seeks on", held(dev::kKeyLeft), 12.0, false, Move::Seek, 7.0},
        {"up held steps on", held(dev::kKeyUp), 12.0, true, Move::StepForward, 12.5},
        {"space held", held(dev::kKeySpace), 12.0, false, Move::None, 0.0},
        {"space held while paused", held(dev::kKeySpace), 12.0, true, Move::None, 0.0},
        {"l held", held(dev::kKeyL), 12.0, false, Move::None, 0.0},
        {"c held", held(dev::kKeyC), 12.0, false, Move::None, 0.0},
        {"f1 held", held(dev::kKeyF1), 12.0, false, Move::None, 0.0},
        {"f12 held", held(dev::kKeyF12), 12.0, false, Move::None, 0.0},
    };
    for (const Case& c : cases) {
        Transport t = threeScenes();
        t.paused = c.paused;
        // press both returns the move and changes t, so each case starts from its own fresh
        // transport.
        const Move m = t.press(c.key, c.now);
        EXPECT_EQ(m.kind, c.kind) << c.name;
        // paused must flip exactly when the move is Pause or Resume; every other key, held space
        // included, leaves it as the case set it.
        EXPECT_EQ(t.paused, c.paused != (m.kind == Move::Pause || m.kind == Move::Resume)) << c.name;
        // No key in this table starts a loop, a held L included.
        EXPECT_FALSE(t.looping) << c.name;
        if (c.kind == Move::Seek || c.kind == Move::StepForward) {
            EXPECT_DOUBLE_EQ(m.target, c.target) << c.name;
        }
    }
}

// Minus halves the speed down to a floor of 0.25 and equals doubles it up to 2; the extra press at
// each end leaves it unchanged.
TEST(Transport, SpeedStepsAndStopsAtItsEnds) {
    Transport t = threeScenes();
    EXPECT_EQ(t.speed(), 1.0);
    const double down[] = {0.5, 0.25, 0.25};
    for (double expected : down) {
        t.press(key(dev::kKeyMinus), 0.0);
        EXPECT_EQ(t.speed(), expected);
    }
    const double up[] = {0.5, 1.0, 2.0, 2.0};
    for (double expected : up) {
        t.press(key(dev::kKeyEquals), 0.0);
        EXPECT_EQ(t.speed(), expected);
    }
}

// L at 12 loops the scene holding 12, B [10, 25). loopWraps is already true at loopOut itself.
TEST(Transport, LoopTheSceneThenARangeThenOff) {
    Transport t = threeScenes();
    EXPECT_EQ(t.press(key(dev::kKeyL), 12.0).kind, Move::Loop);
    EXPECT_TRUE(t.looping);
    EXPECT_DOUBLE_EQ(t.loopIn, 10.0);
    EXPECT_DOUBLE_EQ(t.loopOut, 25.0);
    EXPECT_FALSE(t.loopWraps(24.9));
    EXPECT_TRUE(t.loopWraps(25.0));
    EXPECT_EQ(t.press(key(dev::kKeyL), 13.0).kind, Move::LoopOff);
    EXPECT_FALSE(t.looping);
    EXPECT_FALSE(t.loopWraps(30.0));

    // A marked range: in, then out; L ends it.
    EXPECT_EQ(t.press(key(dev::kKeyLeftBracket), 14.0).kind, Move::LoopIn);
    // A lone in point does not start looping; the out point does.
    EXPECT_FALSE(t.looping);
    EXPECT_EQ(t.press(key(dev::kKeyRightBracket), 16.0).kind, Move::LoopOut);
    EXPECT_TRUE(t.looping);
    EXPECT_DOUBLE_EQ(t.loopIn, 14.0);
    EXPECT_DOUBLE_EQ(t.loopOut, 16.0);
    EXPECT_TRUE(t.loopWraps(16.0));
    // An out point before the in point is refused.
    EXPECT_EQ(t.press(key(dev::kKeyRightBracket), 13.0).kind, Move::None);
    EXPECT_DOUBLE_EQ(t.loopOut, 16.0);
    EXPECT_EQ(t.press(key(dev::kKeyL), 15.0).kind, Move::LoopOff);
    // Turning the loop off resets loopIn below zero, so no in point is left marked.
    EXPECT_LT(t.loopIn, 0.0);
}

// With no spans, spanAt reports -1, and scene keys and L yield None. A 5 s seek from 3 comes back
// as 0.
TEST(Transport, WithoutSpansNothingIsOutOfRange) {
    Transport t;
    EXPECT_EQ(t.spanAt(3.0), -1);
    EXPECT_EQ(t.press(key(dev::kKeyPageDown), 3.0).kind, Move::None);
    EXPECT_EQ(t.press(key(dev::kKeyL), 3.0).kind, Move::None);
    EXPECT_DOUBLE_EQ(t.press(key(dev::kKeyRight), 3.0).target, 0.0);
}

}  // namespace
