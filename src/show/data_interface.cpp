#include "show/data_interface.h"

#include <SDL.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "platform/key_states.h"
#include "platform/process.h"
#include "show/prototype_part.h"

Data_Interface engineData;

void Data_Interface::init() {
    quit.store(false, std::memory_order_relaxed);
    if (prototype == nullptr) {
        std::cout << "PROTOTYPE NOT SET!!" << std::endl;
        std::string word;
        std::cin >> word;
        platform::endProcess(1);
    }
    prototype->start(this);
}

void Data_Interface::frame() {
    ++frameCount;
    if (windowPending.load(std::memory_order_acquire)) {
        SDL_Delay(kEventWaitMs);
        prototype->attach(this);
        return;
    }
    SDL_Event event;
    bool tookAny = false;
    int lastPressed = 0;
    // NOTE: the pass sleeps until an event arrives or kEventWaitMs pass, so the loop no longer
    // keeps a core busy; an event that is queued (Escape) still returns at once.
    bool have = SDL_WaitEventTimeout(&event, kEventWaitMs) != 0;
    for (; have; have = SDL_PollEvent(&event) != 0) {
        tookAny = true;
        platform::applyKeyEvent(keys, event);
        if (event.type == SDL_KEYDOWN) {
            const int s = event.key.keysym.scancode;
            if (keyListener != nullptr) keyListener(s, (event.key.keysym.mod & KMOD_SHIFT) != 0, event.key.repeat != 0);
            lastPressed = s;
            std::printf("vkey : %d\n", s);
        }
    }
    if (tookAny && lastPressed == kScancodeEscape) quit.store(true, std::memory_order_relaxed);
    prototype->attach(this);
}
