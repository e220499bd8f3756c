/*
 * Tests VREngine2's per-eye matrix queries and its SDL input step without opening a window. The
 * matrix tests start from a default display whose stored matrices are identities, then set
 * projection, eye and head matrices. They check mvpFor as projection × (eye × head) ×
 * translation(offset), and that unknown eyes give the identity. The input tests push events onto
 * SDL's queue and call handleInput. They check that the queue is drained, that quit requests are
 * flagged, that key presses reach keyListener, and that the keyStates array handed to the display
 * follows presses and releases.
 */
#include "display/vr_engine2.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <vector>

namespace {

// EXPECT_FLOAT_EQ allows a few ULPs per element; the message names the failing index.
void expectMatrix(const Mat4& actual, const Mat4& expected) {
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(actual[i], expected[i]) << "element " << i;
}

// With all stored matrices identity, each query gives either the identity or just the offset's
// translation. This is why eyeViewFor, which takes no offset, stays identity.
TEST(VREngine2Matrices, QueriesOnTheStoredIdentities) {
    const VREngine2 display;
    const TVector zero(0, 0, 0), offset(1, 2, 3);
    const Mat4 identity = mat4Identity();
    const Mat4 shifted = mat4Translation(1, 2, 3);
    struct Case { const char* name; Mat4 actual, expected; };
    const Case cases[] = {
        {"mvp, no offset", display.mvpFor(0, zero), identity},
        {"view, no offset", display.viewFor(0, zero), identity},
        {"eye view", display.eyeViewFor(0), identity},
        {"projection", display.projectionFor(0), identity},
        {"mvp, offset", display.mvpFor(0, offset), shifted},
        {"view, offset", display.viewFor(0, offset), shifted},
        {"right eye view, offset", display.viewFor(1, offset), shifted},
        {"eye view ignores offsets", display.eyeViewFor(1), identity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectMatrix(c.actual, c.expected);
    }
    EXPECT_EQ(display.sampleCount, 2);
    EXPECT_FALSE(display.vsync);
    EXPECT_FALSE(display.debugContext);
}

TEST(VREngine2Matrices, ProductsInTheirOrderAndUnknownEyesGiveTheIdentity) {
    VREngine2 display;
    // A perspective and two distinct translations make the product order observable; with
    // identities any order would pass.
    display.projection[0] = mat4Perspective(60.0f, 1.5f, 0.1f, 10.0f);
    display.eyeMatrix[0] = mat4Translation(-0.03f, 0.0f, 0.0f);
    display.headPose = mat4Translation(0.0f, -1.7f, 0.0f);
    const TVector offset(1, 2, 3);
    const Mat4 t = mat4Translation(1, 2, 3);
    const Mat4 eh = mat4Multiply(display.eyeMatrix[0], display.headPose);
    expectMatrix(display.projectionFor(0), display.projection[0]);
    expectMatrix(display.eyeViewFor(0), eh);
    expectMatrix(display.viewFor(0, offset), mat4Multiply(eh, t));
    expectMatrix(display.mvpFor(0, offset), mat4Multiply(display.projection[0], mat4Multiply(eh, t)));
    // Eyes outside 0 and 1 give the identity from all four queries, whatever the offset.
    for (int eye : {2, -1}) {
        SCOPED_TRACE(eye);
        expectMatrix(display.projectionFor(eye), mat4Identity());
        expectMatrix(display.eyeViewFor(eye), mat4Identity());
        expectMatrix(display.viewFor(eye, offset), mat4Identity());
        expectMatrix(display.mvpFor(eye, offset), mat4Identity());
    }
}

// Only the type and symbol are set; the value-initialised rest, repeat included, is zero.
SDL_Event keyDown(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    return e;
}

// Every key press also reaches the key listener the shell installs.
TEST(VREngine2Input, TakesEveryQueuedEventAndMarksQuitRequests) {
    // Static so the capture-free listener lambda below can count into it.
    static int heard = 0;
    // Only SDL's event queue is needed, not video.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    struct Case { const char* name; std::vector<SDL_Event> events; bool quit; int presses; };
    // presses counts key-downs only: Escape and Q both set the quit flag and still reach the
    // listener, while SDL_QUIT and mouse motion do not. Escape behind other events shows that
    // every queued event is taken, not just the first.
    const Case cases[] = {
        {"nothing queued", {}, false, 0},
        {"escape", {keyDown(SDLK_ESCAPE)}, true, 1},
        {"q", {keyDown(SDLK_q)}, true, 1},
        {"quit event", {quit}, true, 0},
        {"other keys and motion", {keyDown(SDLK_a), motion, keyDown(SDLK_SPACE)}, false, 2},
        {"escape behind others", {motion, keyDown(SDLK_1), keyDown(SDLK_ESCAPE)}, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears anything left from the previous case, so the queue holds only this case's events.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        for (SDL_Event e : c.events) ASSERT_EQ(SDL_PushEvent(&e), 1);
        VREngine2 display;
        heard = 0;
        display.keyListener = [](int, bool, bool) { ++heard; };
        // handleInput returns true even when quit is asked for; the request shows only in
        // quitRequested.
        EXPECT_TRUE(display.handleInput());
        EXPECT_EQ(display.quitRequested, c.quit);
        EXPECT_EQ(heard, c.presses);
        // A peek with no buffer counts what is still queued; zero means handleInput took all of
        // it.
        EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// The input loop and this input step both take key events from SDL's queue. Whichever takes a
// press or a release, the key states follow it, so a key pressed while the loop took the
// events and released while this step did does not stay held (the free camera would drift
// on). The listener hears whether a press is the auto-repeat of a held key.
TEST(VREngine2Input, KeyStatesFollowThePressesAndReleasesItTakes) {
    // W's scancode indexes the 256-entry key-state array.
    constexpr int kW = SDL_SCANCODE_W;
    // Static for the same reason as heard: the listener lambda captures nothing.
    static std::vector<bool> repeats;
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    auto key = [](Uint32 type, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = static_cast<SDL_Scancode>(kW);
        e.key.repeat = repeat ? 1 : 0;
        return e;
    };
    struct Case {
        const char* name;
        uint8_t before;  // W's state as the input loop left it
        std::vector<SDL_Event> events;
        uint8_t after;
        std::vector<bool> heard;  // the repeat flag of each press the listener heard
    };
    // A release clears W even when its press went elsewhere. Repeats keep it held and reach the
    // listener flagged true. Releases are never passed to the listener.
    const Case cases[] = {
        {"released here after a press the loop took", 1, {key(SDL_KEYUP)}, 0, {}},
        {"pressed here", 0, {key(SDL_KEYDOWN)}, 1, {false}},
        {"held: its repeats", 1, {key(SDL_KEYDOWN, true), key(SDL_KEYDOWN, true)}, 1, {true, true}},
        {"pressed and released here", 0, {key(SDL_KEYDOWN), key(SDL_KEYUP)}, 0, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        for (SDL_Event e : c.events) ASSERT_EQ(SDL_PushEvent(&e), 1);
        // A zeroed array per case, handed to the display by pointer; before stands for what the
        // input loop left in it.
        std::atomic<uint8_t> keys[256] = {};
        keys[kW] = c.before;
        VREngine2 display;
        display.keyStates = keys;
        repeats.clear();
        display.keyListener = [](int, bool, bool repeat) { repeats.push_back(repeat); };
        display.handleInput();
        EXPECT_EQ(keys[kW].load(), c.after);
        EXPECT_EQ(repeats, c.heard);
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
