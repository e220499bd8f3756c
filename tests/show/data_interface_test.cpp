/*
 * Tests Data_Interface's event pass (frame) against the SDL event queue alone. The fixture starts
 * only SDL's event subsystem, empties the queue and builds a new engine around a counting
 * prototype. Each frame call attaches the prototype once, and init starts it. The tests cover the
 * key table, quitting only when Escape is the last press, the key listener, holding events while a
 * window is pending, and waiting when the queue is empty.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "show/data_interface.h"
#include "show/prototype_part.h"

namespace {

// Counts how often the engine attaches and starts it, so the tests can check both calls.
struct CountingPrototype : Prototype_Part {
    void attach(Data_Interface*) override { ++attached; }
    void start(Data_Interface*) override { ++started; }
    int attached = 0;
    int started = 0;
};

class EngineLoop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Emptying the queue keeps events left over from an earlier test out of this one.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        engine = std::make_unique<Data_Interface>();
        engine->prototype = &prototype;
    }
    void TearDown() override { SDL_Quit(); }

    // A failed ASSERT here returns only from this helper, not from the test.
    static void push(Uint32 type, int scancode) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    uint8_t key(int s) const { return engine->keys[s].load(); }

    CountingPrototype prototype;
    std::unique_ptr<Data_Interface> engine;
};

TEST_F(EngineLoop, InitStartsPrototype) {
    // init has to clear a quit flag that was already set, as well as start the prototype.
    engine->quit = true;
    engine->init();
    EXPECT_FALSE(engine->quit.load());
    EXPECT_EQ(prototype.started, 1);
}

TEST_F(EngineLoop, KeyTable) {
    struct Step {
        Uint32 type;
        int scancode;
    };
    struct Case {
        const char* name;
        std::vector<Step> events;
        std::vector<std::pair<int, int>> keys;  // scancode, expected state
        bool quit;
    };
    // Scancode 44 is space and 41 is Escape; 300 is outside the 256-entry table. Quitting follows
    // only the last press in a pass.
    const Case cases[] = {
        {"press sets", {{SDL_KEYDOWN, 30}}, {{30, 1}}, false},
        {"space never stays set", {{SDL_KEYDOWN, 44}}, {{44, 0}}, false},
        {"a press clears space", {{SDL_KEYDOWN, 44}, {SDL_KEYDOWN, 30}}, {{44, 0}, {30, 1}}, false},
        {"release clears", {{SDL_KEYDOWN, 30}, {SDL_KEYUP, 30}}, {{30, 0}}, false},
        {"escape last quits", {{SDL_KEYDOWN, 30}, {SDL_KEYDOWN, 41}}, {{41, 1}}, true},
        {"escape not last", {{SDL_KEYDOWN, 41}, {SDL_KEYDOWN, 30}}, {{41, 1}}, false},
        {"scancode above 255 leaves the table", {{SDL_KEYDOWN, 300}}, {{300 & 255, 0}}, false},
        {"other events are dropped", {{SDL_USEREVENT, 0}}, {{0, 0}}, false},
    };
    for (const Case& c : cases) {
        // SetUp and TearDown are called by hand around each case, so every case gets a new engine
        // and an empty queue.
        SetUp();
        for (const Step& s : c.events) push(s.type, s.scancode);
        engine->frame();
        for (auto [s, state] : c.keys) EXPECT_EQ(key(s), state) << c.name << " key " << s;
        EXPECT_EQ(engine->quit.load(), c.quit) << c.name;
        EXPECT_EQ(engine->frameCount, 1u) << c.name;
        EXPECT_EQ(prototype.attached, 1) << c.name;
        // The count is reset so the next case's single attach can be checked on its own.
        prototype.attached = 0;
        TearDown();
    }
}

TEST_F(EngineLoop, ScancodeAbove255IsPrintedAndCountsAsLastPressed) {
    testing::internal::CaptureStdout();
    push(SDL_KEYDOWN, 41);
    push(SDL_KEYDOWN, 300);
    engine->frame();
    const std::string out = testing::internal::GetCapturedStdout();
    // Every press is printed with its scancode, including one outside the table, and that
    // out-of-table press still counts as the last press.
    EXPECT_EQ(out, "vkey : 41\nvkey : 300\n");
    EXPECT_FALSE(engine->quit.load());  // Escape was not the last press
}

// The shell's key listener hears every press with its shift state, releases not; with none
// installed the presses only reach the table.
TEST_F(EngineLoop, KeyListenerHearsEveryPress) {
    // The lambda captures nothing, so it can only reach a static. The vector is cleared first so
    // it holds only this run's calls.
    static std::vector<std::pair<int, bool>> heard;
    heard.clear();
    engine->keyListener = [](int scancode, bool shift, bool) { heard.emplace_back(scancode, shift); };
    push(SDL_KEYDOWN, 30);
    SDL_Event shifted{};
    shifted.type = SDL_KEYDOWN;
    shifted.key.keysym.scancode = static_cast<SDL_Scancode>(80);
    shifted.key.keysym.mod = KMOD_LSHIFT;
    ASSERT_EQ(SDL_PushEvent(&shifted), 1);
    push(SDL_KEYUP, 30);
    push(SDL_KEYDOWN, 300);
    engine->frame();
    // The release is not heard. Shift comes from the press's KMOD_LSHIFT modifier, and the
    // out-of-table scancode 300 is heard as well.
    const std::vector<std::pair<int, bool>> want = {{30, false}, {80, true}, {300, false}};
    EXPECT_EQ(heard, want);

    // With no listener set, a press still reaches the table while the heard list stays at three.
    engine->keyListener = nullptr;
    push(SDL_KEYDOWN, 31);
    engine->frame();
    EXPECT_EQ(key(31), 1);
    EXPECT_EQ(heard.size(), 3u);
}

// While the render thread makes its window, a pass takes no events (SDL's window creation
// waits for one of them on the render thread); once the window exists they are all taken.
TEST_F(EngineLoop, NoEventIsTakenWhileTheWindowIsMade) {
    engine->windowPending = true;
    push(SDL_KEYDOWN, 30);
    engine->frame();
    EXPECT_EQ(key(30), 0);
    // Peeking counts the queued events without removing them.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 1) << "the press stays queued";
    EXPECT_EQ(prototype.attached, 1) << "the pass still attaches";
    engine->windowPending = false;
    engine->frame();
    EXPECT_EQ(key(30), 1);
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
}

TEST_F(EngineLoop, EmptyPassChangesNothing) {
    engine->keys[30] = 1;
    engine->frame();
    EXPECT_EQ(key(30), 1);
    EXPECT_FALSE(engine->quit.load());
    EXPECT_EQ(prototype.attached, 1);
}

// An empty pass waits for events (up to kEventWaitMs) instead of returning at once, so the
// main loop leaves its core to the renderer; a pass that spun would run thousands of times
// in the same span.
TEST_F(EngineLoop, EmptyPassesWaitForEvents) {
    const auto start = std::chrono::steady_clock::now();
    int passes = 0;
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(100)) {
        engine->frame();
        ++passes;
    }
    std::printf("empty passes in 100 ms: %d\n", passes);
    // If each empty pass waits about kEventWaitMs, 100 ms allows about 100 / kEventWaitMs passes;
    // the extra 50 leaves room for timing slack.
    EXPECT_LE(passes, 100 / Data_Interface::kEventWaitMs + 50);
    EXPECT_EQ(prototype.attached, passes);
}

// Escape pressed while the loop waits ends it in that pass.
TEST_F(EngineLoop, EscapeWhileWaitingQuitsAtOnce) {
    // Another thread pushes Escape after 30 ms, while the loop is waiting on an empty queue.
    std::thread presser([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = static_cast<SDL_Scancode>(kScancodeEscape);
        SDL_PushEvent(&e);
    });
    testing::internal::CaptureStdout();
    int passes = 0;
    // The 5000-pass cap stops the loop if Escape never ends it.
    while (!engine->quit.load() && passes < 5000) {
        engine->frame();
        ++passes;
    }
    presser.join();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "vkey : 41\n");
    EXPECT_TRUE(engine->quit.load());
    EXPECT_LT(passes, 5000);
}

TEST(EngineInit, MissingPrototypeExitsWithOne) {
    // The body runs in a child process, which must exit with code 1 when init finds no prototype;
    // stdin is pointed at /dev/null first.
    EXPECT_EXIT(
        {
            std::freopen("/dev/null", "r", stdin);
            Data_Interface engine;
            engine.init();
        },
        ::testing::ExitedWithCode(1), "");
}

}  // namespace
